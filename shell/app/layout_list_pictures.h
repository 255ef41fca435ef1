#pragma once
// The shared pictures of the lists of stored layouts: the one drawn beside
// each form entry and the one drawn beside each report and label entry.
// The application makes them when it starts, from the resource library, and
// deletes them when it ends; the layout model, which draws the entries and
// lives above the shell, registers this with the registry as a service
// (cFrontEndRegistry::SetService). Without it there are no layout lists and
// nothing to make.

class cResourceModule;

class cLayoutListPictures {
public:
    virtual ~cLayoutListPictures() = default;
    // Loads both pictures; a picture that cannot be loaded is reported, and
    // its entries are drawn without it.
    virtual void CreatePictures(const cResourceModule& resources) = 0;
    // Deletes both; entries made afterwards are drawn without them.
    virtual void DeletePictures() = 0;
};
