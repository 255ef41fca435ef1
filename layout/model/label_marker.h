#pragma once
// The label designer's slide-marker picture: one program-wide picture of
// three images in one column, kept while a label layout document is open
// and empty otherwise. Graphic objects draw their slide marker from it and
// draw none while it is empty.

#include "platform/ostrel/visual/rect.h"

#include <memory>

class cBitmap;
class cPane;

// The picture, or null while no label layout document holds one.
const cBitmap* LabelMarkerPicture();
// Gives the program the picture (null releases it).
void SetLabelMarkerPicture(std::unique_ptr<cBitmap> picture);
// Copies image `image` (0 to 2) of the picture with its top-left corner at
// `at`.
void DrawMarkerImage(cPane& pane, const cBitmap& picture, int image, cPoint at);
