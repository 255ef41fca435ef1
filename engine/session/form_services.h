#pragma once
// What a stored form needs of the subsystems above the engine: the form's
// layout belongs to the layout model, its table-view description to record
// entry. Each of them registers its part with the application's registry
// (cFrontEndRegistry::SetService); the stored form finds them there and
// works on the two objects only through these operations. Where a part is
// not registered, the form keeps its objects as they were read.

#include "foundation/persist/persistent.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/rect.h"
#include "platform/win/wintypes.h"

#include <memory>
#include <string>
#include <vector>

class cDbHandle;
class cDbSession;
class cFont;
class cPane;
class cPanorama;

// The objects a form builder asks the layout model to make, in the order
// they are to be added. Every object gets the layout model's default
// drawing attributes and the plan's font.
struct cFormPlanObject {
    enum class Kind : WORD {
        Text,  // a display text showing `text`
        Label, // a field label (text shape) showing `text`
        Field, // a display field of `fieldId`, aligned by `alignment`
        Line,  // a line from (frame.left, frame.top) to (frame.right, frame.bottom)
    };
    Kind kind = Kind::Text;
    cRect frame{};
    cString text;
    WORD fieldId = 0;
    // Field: the text-format bits of its alignment (0x10 left, 0x11
    // centred, 0x12 right).
    WORD alignment = 0x10;
    // Field: the position in the plan of the label that belongs to it, or -1.
    int label = -1;
};

struct cFormPlan {
    // The font of every object (null: the layout's default font).
    const cFont* font = nullptr;
    // Texts, labels and fields without inner margins at their left and
    // right, so that a frame made as wide as its text in the font holds it
    // whole (else the layout model's default margins).
    bool noSideMargins = false;
    std::vector<cFormPlanObject> objects;
    // After the objects: these fields, each with its label, placed in
    // `placeArea` (nothing when the list is empty).
    std::vector<WORD> placeIds;
    std::vector<cString> placeLabels;
    cRect placeArea{};
};

class cFormLayoutServices {
public:
    virtual ~cFormLayoutServices() = default;
    // Brings the layout's field objects in line with the session's database.
    virtual void CheckFields(cPersistent& layout, cDbSession& session) = 0;
    // The ids of the fields the layout shows, in the order of its field
    // objects.
    virtual std::vector<WORD> FieldIds(const cPersistent& layout) = 0;
    // The same with the fields hidden from the current user.
    virtual std::vector<WORD> AllFieldIds(const cPersistent& layout) = 0;
    // A new layout holding the fields, each with its label, laid out in the
    // order given.
    virtual std::unique_ptr<cPersistent> PlaceFieldsDefault(const std::vector<WORD>& fieldIds,
                                                            const std::vector<cString>& labels) = 0;
    // A new, empty layout.
    virtual std::unique_ptr<cPersistent> NewLayout() = 0;
    // Adds the plan's objects to the layout, then places its fields.
    virtual void AddPlanned(cPersistent& layout, const cFormPlan& plan) = 0;
    // The bottom of the rectangle around every object of the layout (0 for
    // an empty one).
    virtual LONG GetBottom(const cPersistent& layout) = 0;
    // The rectangle around every object of the layout (empty for an empty
    // one).
    virtual cRect GetBounds(const cPersistent& layout) = 0;
    // Draws the layout's objects on the pane.
    virtual void Draw(cPersistent& layout, cPane& pane) = 0;
    // The panorama the layout measures and draws its objects on, or null.
    virtual cPanorama* GetPanorama(const cPersistent& layout) = 0;
    // Attaches the layout to `panorama` (null: to none). Only a layout's own
    // kind of view can take it; given any other panorama the layout has none.
    virtual void SetPanorama(cPersistent& layout, cPanorama* panorama) = 0;
    // The layout's stored form, the bytes a stored form and the clipboard's
    // layout blocks hold.
    virtual std::string WriteStoredForm(const cPersistent& layout) = 0;
    // Gives the layout's fields the programs `programs` holds by field id
    // and stores them as the fields' programs with the engine: its status, 0
    // when every program was taken; the layout then keeps `value` as its
    // record-entry word. On any other answer the fields keep no program.
    virtual WORD StoreFieldPrograms(cPersistent& layout, cDbSession& session, cDbHandle& programs,
                                    WORD value) = 0;
};

class cTableViewServices {
public:
    virtual ~cTableViewServices() = default;
    // A new, empty table-view description.
    virtual std::unique_ptr<cPersistent> NewTableViewInfo() = 0;
    // Brings the description's columns in line with the fields a layout
    // shows and the session's database.
    virtual void SyncWithLayout(cPersistent& info, cDbSession& session,
                                const std::vector<WORD>& fieldIds) = 0;
};

// The parts the program registered, or null (no application, or nothing
// registered).
cFormLayoutServices* FormLayoutServices();
cTableViewServices* TableViewServices();
