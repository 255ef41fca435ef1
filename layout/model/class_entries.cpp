// The class registry entries of the graphic-object classes and the shared
// drawing tools that graphic objects use by reference.

#include "layout/model/display_field.h"
#include "layout/model/graphic_object.h"
#include "layout/model/group_shape.h"
#include "layout/model/layout_classes.h"
#include "layout/model/line_shape.h"
#include "layout/model/picture_shapes.h"
#include "layout/model/rect_shape.h"
#include "layout/model/text_shape.h"

#include "foundation/persist/persistent.h"

#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/pen.h"

#include <memory>

namespace {

// The single instance is the static local inside Tools(). A null member means that the tool has
// not been built yet or was dropped by GraphicObjectExit.
struct SharedTools {
    std::unique_ptr<cBrush> outlineBrush;
    std::unique_ptr<cPen> nullPen;
    std::unique_ptr<cPen> feedbackPen;
};

SharedTools& Tools() {
    static SharedTools tools;
    return tools;
}

// The three accessors below call this first, so a tool asked for before GraphicObjectStartup or
// after GraphicObjectExit is built on the spot. A tool that exists is kept, so references handed
// out earlier stay valid.
void BuildTools() {
    SharedTools& tools = Tools();
    if (!tools.outlineBrush)
        tools.outlineBrush = std::make_unique<cBrush>(kColorNone);
    if (!tools.nullPen)
        tools.nullPen = std::make_unique<cPen>(1, kColorNone, kColorNone, kPenNone);
    if (!tools.feedbackPen)
        tools.feedbackPen = std::make_unique<cPen>(1, StandardColor(1), kColorNone, kPenSolid);
}

// Keeps a second GraphicObjectStartup from filing the classes again. GraphicObjectExit leaves it
// set.
bool gStarted = false;

} // namespace

cBrush& OutlineBrush() {
    BuildTools();
    return *Tools().outlineBrush;
}

cPen& NullPen() {
    BuildTools();
    return *Tools().nullPen;
}

cPen& FeedbackPen() {
    BuildTools();
    return *Tools().feedbackPen;
}

// Pairs a stored class id with the function that makes an object of that class. For cDisplayText
// and cDisplayField the id is the one their GetClassID returns, and the two must stay matched.
void GraphicObjectStartup() {
    if (gStarted)
        return;
    gStarted = true;
    FileLayoutClass(kClassIdGraphicObject, &MakeForReading<cGraphicObject>);
    BuildTools();
    FileLayoutClass(kClassIdGroupShape, &MakeForReading<cGroupShape>);
    FileLayoutClass(kClassIdRectShape, &MakeForReading<cRectShape>);
    FileLayoutClass(kClassIdRoundRectShape, &MakeForReading<cRoundRectShape>);
    FileLayoutClass(kClassIdEllipseShape, &MakeForReading<cEllipseShape>);
    FileLayoutClass(kClassIdLineShape, &MakeForReading<cLineShape>);
    FileLayoutClass(kClassIdTextShape, &MakeForReading<cTextShape>);
    FileLayoutClass(kClassIdMetafileShape, &MakeForReading<cMetafileShape>);
    FileLayoutClass(kClassIdButtonShape, &MakeForReading<cButtonShape>);
    FileLayoutClass(kClassIdDisplayText, &MakeForReading<cDisplayText>);
    FileLayoutClass(kClassIdDisplayField, &MakeForReading<cDisplayField>);
    FileLayoutClass(kClassIdBitmapShape, &MakeForReading<cBitmapShape>);
    // What the objects store of other modules' classes: texts, pictures
    // and bitmaps, the display text's font.
    AcceptInLayouts(kClassIdPersistentString);
    AcceptInLayouts(kClassIdPersistentMetafile);
    AcceptInLayouts(kClassIdPersistentBitmap);
    AcceptInLayouts(kClassIdRegisteredFont);
}

// Destroys the tools here instead of at static destruction. References obtained earlier from
// OutlineBrush, NullPen or FeedbackPen must not be used after this.
void GraphicObjectExit() {
    SharedTools& tools = Tools();
    tools.feedbackPen.reset();
    tools.nullPen.reset();
    tools.outlineBrush.reset();
}
