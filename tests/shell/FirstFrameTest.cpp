/*
 * Checks that the image handed out right after show() is the one a later repaint fills, down to
 * the same pixel memory.
 */
#include "shell/FirstFrame.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

TEST(FirstFrame, TheFirstPaintGoesIntoTheImageMadeBeforeIt)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette p = window.palette();
    p.setColor(QPalette::Window, QColor(200, 30, 40));
    window.setPalette(p);
    window.resize(320, 200);
    window.show();

    const QImage *frame = firstFrameImage(window);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->size(), window.size() * window.devicePixelRatio());
    // The buffer address is kept too, because an unchanged QImage pointer would not reveal a
    // replaced buffer.
    const uchar *bits = frame->constBits();
    // Bounded to 200 rounds, so a window that never gets exposed cannot hang the test.
    for (int i = 0; i < 200 && !window.windowHandle()->isExposed(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window.repaint();
    EXPECT_EQ(firstFrameImage(window), frame);
    EXPECT_EQ(frame->constBits(), bits);
    EXPECT_EQ(QColor(frame->pixel(10, 10)), QColor(200, 30, 40));

    QWidget child(&window);
    EXPECT_EQ(firstFrameImage(child), nullptr) << "only a window has a store of its own";
}
