// The factory of live skin objects: every object the registry makes comes from here, so tests can
// put a maker of recording objects in its place.
//
// CreateSkinObject maps a control type to its live class (the rows live in skinfactory.cpp, one
// per class, each added by the code that builds the class); frames, dialogs and the toolbars the
// creation hook finds have makers of their own.
#ifndef SORVO_SKIN_REGISTRY_SKINFACTORY_H
#define SORVO_SKIN_REGISTRY_SKINFACTORY_H

#include <cstdint>

class SkinLiveWindow;

enum class SkinMakeKind {
    Control,  // CreateSkinObject(type, owner)
    Frame,    // a frame window object (type 1)
    Dialog,   // a dialog box object
    Toolbar,  // a toolbar without an owner (type 23), the creation hook's
};

// Makes a new object (owned by the caller) or null when the kind or type has no live class.
using SkinObjectMaker = SkinLiveWindow* (*)(SkinMakeKind kind, std::uint32_t type, SkinLiveWindow* owner);

// Puts a maker in place (null: the built-in one) and answers the one it replaces.
SkinObjectMaker SetSkinObjectMaker(SkinObjectMaker maker);
// The built-in maker.
SkinLiveWindow* SkinMakeObject(SkinMakeKind kind, std::uint32_t type, SkinLiveWindow* owner);

// Through the current maker.
SkinLiveWindow* CreateSkinObject(std::uint32_t type, SkinLiveWindow* owner);
SkinLiveWindow* CreateSkinFrame();
SkinLiveWindow* CreateSkinDialog();
SkinLiveWindow* CreateSkinToolbar();

#endif
