#pragma once
// Class identity of the class library. A class with an identity of its own has
// one static descriptor: its class-name text and the descriptor of its base.
// Descriptors are compared by address, never by their text, so two classes
// that happen to share a name stay apart.

struct cClassDesc {
    const char* name;       // the class name, e.g. "cString"
    const cClassDesc* base; // null for a root class
};

// Whether `desc` is `target` or derives from it (walks up the bases).
// A null `desc` or `target` is never a kind of anything.
constexpr bool DescIsKindOf(const cClassDesc* desc, const cClassDesc* target) {
    if (!target)
        return false;
    for (const cClassDesc* d = desc; d; d = d->base) {
        if (d == target)
            return true;
    }
    return false;
}

// Declares the identity of a class derived from cObject: the static Type()
// and the GetClassDesc() override. Pair it with OSTREL_DEFINE_CLASS in the
// class's source file.
#define OSTREL_DECLARE_CLASS()                                                                     \
public:                                                                                            \
    static const ::cClassDesc* Type();                                                             \
    const ::cClassDesc* GetClassDesc() const override;

#define OSTREL_DEFINE_CLASS(cls, baseCls)                                                          \
    const ::cClassDesc* cls::Type() {                                                              \
        static const ::cClassDesc desc{#cls, baseCls::Type()};                                     \
        return &desc;                                                                              \
    }                                                                                              \
    const ::cClassDesc* cls::GetClassDesc() const {                                                \
        return Type();                                                                             \
    }
