/*
 * Gives every Qt window the Fusion style with a fixed light blue palette, and switches the window
 * background between a plain colour and a vertical gradient. SkinH_Attach must come first: it sets
 * the style and the plain palette and sets the file-local attached flag, which SkinH_SetAero needs
 * before it replaces the palette.
 */
#include "platform/window/skin.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPalette>
#include <QStyleFactory>

namespace zadkit::platform::window {
namespace {

// Set by SkinH_Attach and never cleared.
bool attached = false;

QPalette skin_palette(bool aero) {
  QPalette palette;
  const QColor face(0xE8, 0xEE, 0xF7);
  palette.setColor(QPalette::Window, face);
  palette.setColor(QPalette::Button, QColor(0xD6, 0xE2, 0xF3));
  palette.setColor(QPalette::ButtonText, QColor(0x1B, 0x2B, 0x45));
  palette.setColor(QPalette::WindowText, QColor(0x1B, 0x2B, 0x45));
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::Highlight, QColor(0x3D, 0x7D, 0xDE));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  if (aero) {
    // A light glass-like shading from the top of each window downwards.
    QLinearGradient glass(0, 0, 0, 400);
    glass.setColorAt(0, QColor(0xF4, 0xF8, 0xFE));
    glass.setColorAt(1, QColor(0xC9, 0xDA, 0xF0));
    palette.setBrush(QPalette::Window, QBrush(glass));
  }
  return palette;
}

}  // namespace

int SkinH_Attach() {
  // Without a QApplication nothing is set, and attached stays false.
  if (!qApp) return 0;
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setPalette(skin_palette(false));
  attached = true;
  return 1;
}

int SkinH_SetAero(int enable) {
  if (!qApp || !attached) return 0;
  // Any nonzero value turns the gradient on, and zero restores the plain background.
  QApplication::setPalette(skin_palette(enable != 0));
  return 1;
}

}  // namespace zadkit::platform::window
