#pragma once
// Talewright's own pictures: the notice and question signs, the pictures of
// its buttons, the banner and side panel of its pages and the emblem of its
// about window, each drawn in code at the size a control asks for; and the
// colours its windows share with them.
#include <QColor>

#include "platform/window/picture.h"

namespace zadkit::talewright {

// Talewright's blue: its texts, its pictures and its icon.
inline const QColor kBlue(61, 125, 222);
// The background of the editor and its caption dialog.
inline const QColor kEditorBackground(236, 233, 216);

enum class Artwork {
  kExclamation,  // an exclamation mark in a grey speech bubble
  kQuestion,     // a question mark in a blue circle
  kInformation,  // the letter i in a blue speech bubble
  kYes,          // a green check mark
  kNo,           // a blue arrow turning back
  kNext,         // an arrow to the right
  kBack,         // an arrow to the left
  kQuit,         // a door with an arrow leaving it
  kFinish,       // a flag
  kAbout,        // the letter i on a page
  kNewFile,      // a blank page with a star
  kOpenFile,     // an open folder
  kBrowse,       // a small folder with three dots
  kClose,        // a cross
  kOk,           // a check mark on a round button
  kCancel,       // a cross on a round button
  kBanner,       // a wide blue band for the top of a page
  kSidePanel,    // a tall blue panel for the left side of a page
  kEmblem,       // a quill over a scroll: the picture of the about window
};

// The drawing of a picture, for the window layer's picture boxes and buttons.
platform::window::Drawing artwork(Artwork picture);

}  // namespace zadkit::talewright
