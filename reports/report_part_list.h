#pragma once
// cReportPartList: the parts of a free-form report in ascending kind order,
// owned. Copies are deep. Inserting or removing a part keeps the bands one
// under the other and moves the layout's objects below with them.

#include "reports/report_part.h"

#include <cstddef>
#include <memory>
#include <vector>

class cDbSession;

class cReportPartList {
public:
    cReportPartList() = default;
    cReportPartList(const cReportPartList& other);
    cReportPartList& operator=(const cReportPartList& other);
    ~cReportPartList();

    std::size_t Count() const { return mParts.size(); }
    cReportPart* At(std::size_t index) const { return mParts[index].get(); }
    void Append(std::unique_ptr<cReportPart> part);
    // Makes room for `count` parts before they are appended.
    void Reserve(std::size_t count) { mParts.reserve(count); }

    void AttachAll(cLayoutView* view, const cGraphicList* layout, cDbDatabase* database);
    // The index at which a part of the part's kind belongs.
    std::size_t InsertionIndex(const cReportPart& part) const;
    // Inserts the part at `index`. The last part goes just under the one
    // before it and nothing else moves; a part in the middle takes the top of
    // the part it goes before, and that part, the ones after it and every
    // object of `layout` from there down move down by its height.
    void InsertPart(cGraphicList& layout, std::unique_ptr<cReportPart> part, std::size_t index);
    // Takes the part at `index` out and gives it to the caller; the parts
    // after it and the objects from the next part's top down move up by its
    // height. Removing the last part moves nothing.
    std::unique_ptr<cReportPart> RemovePart(cGraphicList& layout, std::size_t index);
    void ShiftParts(std::size_t from, cPoint offset);
    WORD LastPartBottom() const;
    cRect PartsExtent() const;
    // A new report's parts: a page header, a body holding the layout's
    // objects, moved to 20 units below its top and 10 from the left, and a
    // page footer.
    void CreateDefaultParts(cGraphicList& layout);
    // How the part joins its neighbours in the parts dialog's icons: 1 with
    // the one before, 2 with the one after, 3 both, 0 neither.
    WORD NeighbourClass(const cReportPart& part) const;
    // Gives the part and every other part on the same break the mode,
    // warning once before the first other part changes. Answers 1.
    WORD SetBreakMode(cReportPart& part, WORD mode);
    // Sub-summaries breaking on the field object's column lose their break
    // (kBreakUndefined) and are named again; their column stays.
    void MarkColumnDeleted(WORD column);
    WORD UsesColumn(WORD column) const;
    void RenumberColumn(WORD oldColumn, WORD newColumn);
    // Sub-summaries breaking on a field the database no longer has lose
    // their break.
    void MarkMissingFields(cDbDatabase& database);
    void NotifyBreakFields(cDbSession& session) const;

    // The part table as the report document renders it: per part, packed,
    // the kind and mode words, the name and its zero, the tab's and the
    // band's left, top, right and bottom as 32-bit values; then the word
    // 0xFFFF. PartTableSize is its size; WritePartTable grows `block` to it
    // first and writes it from its start.
    std::size_t PartTableSize() const;
    void WritePartTable(std::vector<BYTE>& block) const;

private:
    std::vector<std::unique_ptr<cReportPart>> mParts;
};
