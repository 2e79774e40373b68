#pragma once

#include <QTextEdit>

// The text surface RichEdit1: a rich edit whose paste and drop take from the
// clipboard only what its text can keep when saved — plain text into a plain
// text, and into a rich text nothing the rich-text writer cannot write.
class TextSurface : public QTextEdit {
    Q_OBJECT
public:
    explicit TextSurface(QWidget *parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData *source) override;
};
