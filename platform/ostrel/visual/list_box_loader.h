#pragma once
// cListBoxLoader: fills a list box or a combo box with the texts of a
// collection of strings (cString elements), in the collection's order; the
// index of an entry is the index of its string.

class cCollection;
class cVisual;

class cListBoxLoader {
public:
    // `list` is a cListBox or a cComboBox; both are borrowed.
    cListBoxLoader(cVisual& list, const cCollection& strings);
    cListBoxLoader(const cListBoxLoader&) = delete;
    cListBoxLoader& operator=(const cListBoxLoader&) = delete;

    // Empties the list, then adds every string; elements that are no
    // strings are added as empty entries, so that the indexes stay the
    // collection's. Answers the number of entries added.
    int Fill();

private:
    cVisual& mList;
    const cCollection& mStrings;
};
