/*
 * Builds a sample form that uses the window layer's menu bar, pop-up menu, system menu item, key
 * hook, tree view, text areas, sorted list box, labels, pictures, picture buttons, outline, line,
 * a label placed in dialog units, and a timer. Handlers append short UTF-8 records to log, which
 * tests read to see which menu, tree event, tick or key reached the form. Two further windows,
 * "about" and "frmerr", are registered with the form's WindowSet as factory functions. The caret
 * labels follow the script text area through refresh_caret, which runs on change, key up and mouse
 * down, and once after building.
 */
#include "platform/window/testing/gallery.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/codec.h"
#include "platform/window/dialog_units.h"
#include "platform/window/form.h"
#include "platform/window/key_hook.h"
#include "platform/window/list_box.h"
#include "platform/window/look.h"
#include "platform/window/menu.h"
#include "platform/window/picture.h"
#include "platform/window/system_menu.h"
#include "platform/window/text_area.h"
#include "platform/window/timer.h"
#include "platform/window/tree_view.h"

namespace zadkit::platform::window::testing {
namespace {
using platform::gbk;

const QColor kBlue(61, 125, 222);

// A sample picture: a letter on a round sign.
Drawing sign(QChar letter, QColor colour) {
  // The drawing copies letter and colour, so it stays valid after sign returns and can be called
  // at whatever size is asked for.
  return [letter, colour](QSize size) {
    return draw_on_canvas(size, [&](QPainter& p) {
      p.setPen(QPen(colour.darker(140), 3));
      p.setBrush(colour);
      p.drawEllipse(QRectF(8, 8, 84, 84));
      draw_glyph(p, QString(letter), QRectF(8, 12, 84, 76), Qt::white);
    });
  };
}

std::unique_ptr<QWidget> make_about() {
  auto about = std::make_unique<QWidget>();
  setup_form(about.get(), "about", gbk("关于"), 5175, 1920);
  set_colours(about.get(), std::nullopt, Qt::white);
  add_picture_box(about.get(), "Image1", sign('Q', kBlue), QRect(0, 0, 1920, 1920));
  auto* version = add_label(about.get(), "Label1", gbk("控件一览 Ver: 1. 0"), QRect(1920, 120, 3135, 255));
  set_font(version, "Arial", 12, true);
  set_colours(version, kBlue);
  set_window_shape(about.get(), {.border = Border::kFixed, .minimize_box = false, .maximize_box = false});
  return about;
}

// A notice: no frame, not in the task bar, an outline along its edge, a
// picture and a message; it closes itself 1.5 s after it was made.
std::unique_ptr<QWidget> make_notice(WindowSet& windows) {
  auto notice = std::make_unique<QWidget>();
  setup_form(notice.get(), "frmerr", "", 5265, 1950);
  add_outline(notice.get(), "Shapeback", QRect(0, 0, 5265, 1950), kBlue);
  add_picture_box(notice.get(), "Image3", sign('i', kBlue), QRect(150, 150, 1920, 1920 - 300));
  auto* text = add_label(notice.get(), "lbltxt", gbk("正在编译，请稍候..."), QRect(2160, 240, 2775, 1335));
  text->setWordWrap(true);
  set_font(text, "Arial", 12, true);
  set_colours(text, kBlue);
  // The timer captures the WindowSet by reference, so the set must outlive the notice; it closes
  // the notice by name through the set, as windows.close would from a test.
  add_timer(notice.get(), "Timer1", 1500, [&windows] { windows.close("frmerr"); });
  set_window_shape(notice.get(), {.border = Border::kNone,
                                  .close_box = false,
                                  .minimize_box = false,
                                  .maximize_box = false,
                                  .in_task_bar = false});
  return notice;
}

}  // namespace

// build_menus must run first: it sets client_, the area that build_controls fills, and it makes
// the pop-up menu that the list box looks up.
Gallery::Gallery() {
  setup_form(this, "gallery", gbk("控件一览"), 9525, 6570);
  build_menus();
  build_controls(client_);
  set_window_shape(this, {.border = Border::kFixed, .maximize_box = false});
  windows.add("about", make_about);
  // Unlike the about window, the notice needs the set, so its factory captures this.
  windows.add("frmerr", [this] { return make_notice(windows); });
  add_system_menu_separator(this);
  add_system_menu_item(this, "sys_about", gbk("关于控件一览(&A)..."), 16, [this] { windows.show("about"); });
  set_key_hook(this, [this](const KeyDown& key) {
    // A key with no Qt key code, such as a character sent as text by type_text, is logged by its
    // text; any other key is logged by its key sequence name. The hook returns false for every
    // key.
    QString name = key.key == Qt::Key_unknown ? key.text : QKeySequence(key.key).toString();
    log.push_back("key " + name.toStdString());
    return false;
  });
}

void Gallery::build_menus() {
  // what is copied into the inner lambda, so each handler keeps its own word after logged returns.
  auto logged = [this](std::string what) { return [this, what] { log.push_back(what); }; };
  MenuEntry split = menu_item("split", gbk("分割\t\tP"), 32782);
  // The split entry is built apart so it can be grayed before the menu bar is made.
  split.grayed = true;
  // Each menu() is followed by the items that belong to it; the last menu passes true and is the
  // pop-up that the list box later finds by the name "lbkyjcd".
  client_ = add_menu_bar(this, {
      menu("file", gbk("文件(&F)")),
      menu_item("open", gbk("打开(&O)\tO"), 32771, {}, logged("open")),
      menu_item("menu1_files", gbk("选择文件(&F)"), 32790, "Ctrl+F", logged("files")),
      menu_separator(),
      menu_item("quit", gbk("退出(&X)"), 32774, {}, logged("quit")),
      menu("resource", gbk("资源(&R)")),
      split,
      menu("help", gbk("关于(&A)")),
      menu_item("about_tool", gbk("关于工具..."), 32780, {}, [this] { windows.show("about"); }),
      menu("lbkyjcd", gbk("列表框右键菜单"), true),
      menu_item("qingchu", gbk("清除该项(&D)"), 0, {},
                [this] {
                  // A negative row means nothing is selected, and nothing is removed. takeItem
                  // hands the item to the caller, so it is deleted here.
                  if (files_->selected_row() >= 0) delete files_->takeItem(files_->selected_row());
                }),
  });
}

void Gallery::build_controls(QWidget* client) {
  set_colours(client, std::nullopt, QColor(236, 233, 216));
  // Each node gives its parent's key, its own key and its caption; loadmap and screens hang under
  // yxcj.
  add_tree_view(client, "tv1", QRect(0, 0, 2655, 6570),
                {{"", "yxcj", gbk("游戏场景")},
                 {"yxcj", "loadmap", gbk("载入地图")},
                 {"yxcj", "screens", gbk("定位屏幕")},
                 {"", "yxjs", gbk("游戏角色")},
                 {"yxjs", "", gbk("创建主角")},
                 {"", "RANDRADE", gbk("随机几率")}},
                {[this](const TreeNodeRef& node) {
                   // Captions arrive as GBK and are converted lossily so the log stays UTF-8.
                   // loadmap inserts a template at the start of any selection without replacing
                   // it, and the caret ends after the inserted text.
                   log.push_back("click " + platform::gbk_to_utf8_lossy(node.caption));
                   if (node.key == "loadmap") {
                     script_->insert_at_caret_gbk("LOADMAP m n x y", TextArea::Insertion::kBeforeSelection);
                   }
                 },
                 [this](const TreeNodeRef& node) { log.push_back("select " + platform::gbk_to_utf8_lossy(node.caption)); },
                 [this](const TreeNodeRef& node) { log.push_back("enter " + platform::gbk_to_utf8_lossy(node.caption)); }});

  // By TextArea's constructor, Text1 has no wrapping and both bars, and Text2 wraps at the widget
  // width with only the vertical bar.
  script_ = add_text_area(client, "Text1", "", QRect(2640, 0, 5895, 3615), ScrollBars::kBoth);
  set_colours(script_, Qt::white, system_colour(SystemColour::kDesktop));
  // The CR LF in the start text ends a line of the document, and text() gives it back as CR LF.
  auto* notes = add_text_area(client, "Text2", gbk("笔记\r\n第二行"), QRect(2640, 3600, 5895, 1215),
                              ScrollBars::kVertical);
  set_colours(notes, kBlue, system_colour(SystemColour::kTooltipBack));
  files_ = add_list_box(client, "List1", QRect(2640, 4830, 5895, 1740), ListOrder::kSorted);
  // The names are added out of order into a box made with kSorted.
  for (const char* name : {"/rpg/1-2.txt", "/rpg/1-1.txt", "/rpg/2-1.txt", "/rpg/10-1.txt"}) {
    files_->add_item_gbk(name);
  }
  files_->set_hover_selection(true);
  files_->set_tooltip_follows_selection(true);
  files_->set_context_menu(find_popup_menu(this, "lbkyjcd"));

  line_ = add_label(client, "Label1", "1", QRect(8640, 120, 855, 375));
  column_ = add_label(client, "Label2", "1", QRect(8640, 480, 855, 375));
  for (QLabel* label : {line_, column_}) set_colours(label, kBlue);
  // Each of these hooks runs after the text area has handled its event, so caret_place already
  // reads the new position.
  script_->on_change = [this] { refresh_caret(); };
  script_->on_key_up = [this] { refresh_caret(); };
  script_->on_mouse_down = [this](Qt::MouseButton, QPoint) { refresh_caret(); };

  add_picture_box(client, "Image1", sign('!', QColor(150, 150, 150)), QRect(8640, 960, 420, 420));
  add_picture_box(client, "Image2", sign('?', kBlue), QRect(9075, 960, 420, 420));
  add_picture_box(client, "Image3", sign('i', kBlue), QRect(8640, 1440, 420, 420));
  add_picture_box(client, "Image4", sign('Q', kBlue), QRect(9075, 1440, 420, 420));
  add_line(client, "line", QPoint(8610, 1950), QPoint(9510, 1950));
  add_picture_button(client, "Command1", gbk("是"), sign('Y', QColor(46, 160, 67)), QRect(8640, 2040, 855, 735));
  add_picture_button(client, "Command2", gbk("否"), sign('N', QColor(200, 60, 50)), QRect(8640, 2820, 855, 735));
  auto* about = add_picture_button(client, "Command3", gbk("关  于"), sign('A', kBlue), QRect(8640, 3600, 855, 735));
  QObject::connect(about, &QToolButton::clicked, this, [this] { windows.show("about"); });
  auto* notice = add_picture_button(client, "Command4", gbk("完  成"), sign('F', QColor(46, 160, 67)),
                                    QRect(8640, 4380, 855, 735));
  QObject::connect(notice, &QToolButton::clicked, this, [this] { windows.show("frmerr"); });
  add_outline(client, "Shapeback", QRect(8580, 0, 945, 6570), kBlue);

  // A static text placed in dialog units of the dialog font.
  auto* split = new QLabel(from_gbk(gbk("分割：")), client);  // owned by the client area
  split->setObjectName("Static1004");
  split->setFont(program_font("宋体", 9));
  // The base units come from the label's own font, so setFont must come before the rectangle is
  // computed, or the placement would use another font's units.
  DialogBaseUnits base = dialog_base_units(split->font());
  split->setGeometry(dialog_units_rect(330, 200, 26, 8, base));

  // The form's timer logs each tick, which fire_timer can trigger without waiting.
  add_timer(this, "Timer1", 1500, [this] { log.push_back("tick"); });
  // Called once so the labels show the caret before any edit.
  refresh_caret();
}

void Gallery::refresh_caret() {
  CaretPlace place = script_->caret_place();
  // caret_place reports the end of the selection, so with a selection the labels show where it
  // ends.
  line_->setText(from_gbk(gbk("行：")) + " " + QString::number(place.line));
  column_->setText(from_gbk(gbk("列：")) + " " + QString::number(place.column));
}

}  // namespace zadkit::platform::window::testing
