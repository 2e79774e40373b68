#pragma once

class QImage;
class QWidget;

// The image a shown window's first frame will be painted into, made now: its backing store
// at the window's size, which the first paint then finds as it is. Null where the store has
// no image of its own to paint into before the first paint (Wayland).
const QImage *firstFrameImage(QWidget &window);
