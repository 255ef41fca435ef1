#pragma once
// cDialogTemplateItem: one item of a dialog template as the class library
// hands it to the application's CreateControl. Its four construction values
// go to the control's template constructor:
//   1  the enclosing visual (the dialog's window), the control's parent
//   2  the dialog that builds it (its director)
//   3  the resource module the template came from
//   4  the item's parameter block (cDialogItemBlock)
// The item's class is named by a text or, for the standard controls, by one
// of the standard class atoms.

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/control_params.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/dialog_template.h"

#include <map>
#include <memory>
#include <vector>

class cDirector;
class cResourceModule;
class cVisual;

// The parameter block of an item: what the template says of it, with its
// position converted to pixels of the dialog's client area.
class cDialogItemBlock {
public:
    cRect rect;      // in pixels, client coordinates of the dialog
    WORD id = 0;     // the control id
    DWORD style = 0; // the Windows style (WS_CHILD is added when built)
    DWORD exStyle = 0;
    DWORD helpId = 0;
    cString className;     // the class name, or the standard class ("BUTTON", "EDIT", ...)
    WORD classAtom = 0;    // the standard class atom (0x80 ...), 0 for a named class
    cString title;         // the item's text
    WORD titleOrdinal = 0; // a resource id given instead of a text (icons)
    std::vector<BYTE> creationData;
    // The rest of the parameter block: what the dialog's control parameter
    // resource gives the item, else the defaults.
    cControlParams params;
};

class cDialogTemplateItem : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    cDialogTemplateItem(cVisual* enclosing, cDirector* dialog, const cResourceModule* resources,
                        cDialogItemBlock block);
    ~cDialogTemplateItem() override;

    // Whether the item names the class (compared without regard to case).
    bool IsClass(const char* className) const;
    static bool IsClass(const cDialogTemplateItem& item, const char* className) {
        return item.IsClass(className);
    }

    cVisual* GetParam1() const { return mEnclosing; }
    cDirector* GetParam2() const { return mDialog; }
    const cResourceModule* GetParam3() const { return mResources; }
    cDialogItemBlock* GetParam4() { return &mBlock; }
    const cDialogItemBlock& GetBlock() const { return mBlock; }

private:
    cVisual* mEnclosing;
    cDirector* mDialog;
    const cResourceModule* mResources;
    cDialogItemBlock mBlock;
};

// The parameter blocks of the items of dialog template `templateId`, by
// control id, from the dialog's CTLPARAMS resource (none without one). A
// damaged resource throws cResourceException (Damaged).
std::map<WORD, cControlParams> LoadControlParams(const cResourceModule& module, WORD templateId);

// The block of a template item: its place converted to pixels with the base
// units of `unitsWindow` (a dialog window of the template), its id, style
// (WS_CHILD added), class, text and the parameters `params` gives it.
cDialogItemBlock BlockOfItem(const win::DialogItemTemplate& item, HWND unitsWindow,
                             const std::map<WORD, cControlParams>& params);

// The controls of the template's items, built in template order inside
// `enclosing` (whose window's base units place them) for `director`, each by
// the application's CreateControl (the standard factory when there is no
// application); an item that nobody builds is skipped. The items' parameter
// blocks come from the template's control parameter resource. An exception
// passes on with the controls built so far destroyed.
std::vector<std::unique_ptr<cVisual>> BuildTemplateItems(const cResourceModule& module,
                                                         WORD templateId,
                                                         const win::DialogTemplate& source,
                                                         cVisual* enclosing, cDirector* director);

// The item with the control id among `items`: a control with a window by its
// window's id, else a windowless control by the id it was built with; null
// when none has it.
cVisual* FindTemplateItem(const std::vector<std::unique_ptr<cVisual>>& items, WORD id);
