/*
 * Fills the window's image controls and filter buttons with pictures drawn by the Artwork
 * functions, so those controls must exist before applyArtwork runs.
 */
#include "browser/FileKinds.h"
#include "shell/Artwork.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"

#include <QGuiApplication>
#include <QToolButton>

void TForm1::applyArtwork()
{
    // Drawn for the screen's ratio so the chrome stays crisp on HiDPI screens.
    const qreal dpr = qApp->devicePixelRatio();
    Image4->setPixmap(Artwork::captionStrip(dpr));
    Image3->setPixmap(Artwork::toolStrip(dpr));
    Imageback->setPixmap(Artwork::backHighlight(dpr));
    Imageforward->setPixmap(Artwork::forwardHighlight(dpr));
    Image5->setPixmap(Artwork::filterStrip(dpr));
    Image6->setPixmap(Artwork::resizeGrip(dpr));
    Image2->setPixmap(Artwork::aboutStroke(dpr));
    // The kind passed here decides which icon a filter button carries; unlike the pixmaps above,
    // these icons are requested without the screen ratio.
    SpeedButton1->setIcon(Artwork::filterIcon(KindOther));
    SpeedButton2->setIcon(Artwork::filterIcon(KindPicture));
    SpeedButton3->setIcon(Artwork::filterIcon(KindWebPage));
    SpeedButton4->setIcon(Artwork::filterIcon(KindProgram));
    ImageList1 = Artwork::kindIcons();
    ImageList2 = Artwork::topLevelIcons();
}
