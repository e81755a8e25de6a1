// step2, the event settings page, and its dialogs addNPC, addbox and addlink,
// which append their lines to the page's boxes.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/key_hook.h"
#include "platform/window/look.h"
#include "platform/window/text_area.h"
#include "wizard/event_dialogs.h"
#include "wizard/talewright/talewright.h"
#include "wizard/talewright/wizard_pages.h"

namespace zadkit::talewright {
namespace {
using platform::gbk;
using platform::window::TextArea;
using wizard::BoxEntries;
using wizard::DialogOutcome;
using wizard::EventBoxes;
using wizard::LinkEntries;
using wizard::NpcEntries;
using wizard::Page;

// The event page keeps six text areas: NPC creation and NPC blocks, box creation and box blocks,
// scene links, and GUTEVENT lines. The three dialogs add lines to these areas through append, and
// go_on reads all six back in the order parts lists them. The page passes them to the session only
// when every area can be encoded.
class EventPage : public QWidget {
 public:
  // Every rectangle is given in twips. The add buttons open the dialogs by name through the window
  // set, and each dialog looks this page up again under kEventWindow when it is built.
  explicit EventPage(Talewright& program) : program_(program) {
    setup_page(this, kEventWindow);
    add_banner(this, "labeltitle", gbk("事件设置"), "labelsubtitle", gbk("设置脚本文件的基本事件。"));
    platform::window::add_label(this, "Labelnpc", "NPC", QRect(240, 1200, 2900, 255));
    platform::window::add_label(this, "labelbox", gbk("宝箱"), QRect(3360, 1200, 2900, 255));
    platform::window::add_label(this, "labeljiekou", gbk("场景接口"), QRect(6480, 1200, 2800, 255));
    // All six areas start empty and get only a vertical scroll bar, so long lines are not cut off
    // sideways.
    auto box = [this](std::string_view name, const QRect& twips) {
      return platform::window::add_text_area(this, name, "", twips, platform::window::ScrollBars::kVertical);
    };
    // The NPC and box columns each stack a creation area of 1380 twips over a block area of 1500.
    // The link area spans both rows: from 1500 to 1500 + 2940 = 4440 twips, the same bottom as
    // 2940 + 1500 below.
    create_npc_ = box("createnpc", QRect(240, 1500, 2900, 1380));
    npc_blocks_ = box("txtnpc", QRect(240, 2940, 2900, 1500));
    create_box_ = box("createbox", QRect(3360, 1500, 2900, 1380));
    box_blocks_ = box("txtbox", QRect(3360, 2940, 2900, 1500));
    link_blocks_ = box("txtlink", QRect(6480, 1500, 2800, 2940));
    platform::window::add_label(this, "Label1", gbk("GUTEVENT→→"), QRect(240, 4680, 1500, 300));
    gut_events_ = box("txtgutevent", QRect(1800, 4560, 7480, 960));
    // The three add buttons share the row at 5820. Each is 1095 wide and the lefts step by 1155
    // (240, 1395, 2550), which leaves a 60-twip gap, e.g. 240 + 1095 = 1335 against 1395.
    auto small = [this](std::string_view name, const char* caption, int left) {
      return platform::window::add_picture_button(this, name, gbk(caption), artwork(Artwork::kNewFile),
                                                  QRect(left, 5820, 1095, 615));
    };
    auto* add_npc_button = small("cmdaddnpc", "新增 NPC", 240);
    auto* add_box_button = small("cmdaddbox", "新增宝箱", 1395);
    auto* add_link_button = small("cmdaddlink", "新增接口", 2550);
    auto* next = add_row_button(this, "cmdnext", gbk("下 一 步"), Artwork::kNext, 1);
    auto* quit = add_row_button(this, "cmdquit", gbk("退    出"), Artwork::kQuit, 0);
    // show creates or raises the dialog from the factory that add_event_pages registers under the
    // same name.
    connect(add_npc_button, &QToolButton::clicked, this, [this] { program_.windows().show(kNpcDialog); });
    connect(add_box_button, &QToolButton::clicked, this, [this] { program_.windows().show(kBoxDialog); });
    connect(add_link_button, &QToolButton::clicked, this, [this] { program_.windows().show(kLinkDialog); });
    connect(next, &QToolButton::clicked, this, [this] { go_on(); });
    connect(quit, &QToolButton::clicked, this, [this] { program_.end_program(); });
  }

  // The boxes with the parts of the assembly they hold.
  template <class Boxes>
  auto parts(Boxes& boxes) const {
    // The array pairs each text area with a pointer to the matching EventBoxes member, and its
    // order is the order go_on reads the areas. As a template, a const EventBoxes in append yields
    // const string pointers, while go_on gets writable ones.
    return std::array{std::pair{create_npc_, &boxes.create_npc},   std::pair{npc_blocks_, &boxes.npc_blocks},
                      std::pair{create_box_, &boxes.create_box},   std::pair{box_blocks_, &boxes.box_blocks},
                      std::pair{link_blocks_, &boxes.link_blocks}, std::pair{gut_events_, &boxes.gut_events}};
  }

  // Appends the lines a dialog added to each box.
  void append(const EventBoxes& added) {
    // Empty parts are skipped, so a dialog that fills only some boxes leaves the other areas
    // unchanged.
    for (const auto& [area, part] : parts(added)) {
      if (!part->empty()) area->append_gbk(*part);
    }
  }

 private:
  // Reads the six areas into a fresh EventBoxes in parts order. The first area field_gbk cannot
  // convert ends the call, so the session never receives a partly filled set.
  void go_on() {
    EventBoxes boxes;
    for (const auto& [area, part] : parts(boxes)) {
      std::optional<std::string> text = field_gbk(program_, area);
      if (!text) return;
      *part = *std::move(text);
    }
    // The session receives the six texts and the date text, and whatever leave_events returns is
    // handed to program_.go together with Page::kEvents.
    program_.go(Page::kEvents, program_.session().leave_events(boxes, date_text()));
  }

  // A reference, so the program must outlive the page.
  Talewright& program_;
  // Each area pointer stays null until the constructor sets it, and it is only assigned there.
  TextArea* create_npc_ = nullptr;
  TextArea* npc_blocks_ = nullptr;
  TextArea* create_box_ = nullptr;
  TextArea* box_blocks_ = nullptr;
  TextArea* link_blocks_ = nullptr;
  TextArea* gut_events_ = nullptr;
};

// The frame the three dialogs share. A dialog belongs to the page that was
// open when it was created: it stays above the page and goes with it. Each
// field and option fills one of the dialog's entries; "确  定" takes the
// fields' texts in the order they were made (the first that GBK cannot hold
// is refused), then appends the lines `add_lines` makes of the entries.
template <class Entries>
class EventDialog : public QWidget {
 public:
  using AddLines = DialogOutcome (*)(const Entries& entries, EventBoxes& boxes);
  using MissingMessage = std::string (*)();

  // The parent is whatever the window set holds under kEventWindow at this moment. If nothing is
  // found there, the dialog has no parent and page_ stays null, so confirm does nothing.
  EventDialog(Talewright& program, std::string_view name, const char* caption, AddLines add_lines,
              MissingMessage missing_message)
      : QWidget(program.windows().find(kEventWindow)),
        program_(program),
        add_lines_(add_lines),
        missing_message_(missing_message) {
    // page_ is a QPointer and turns null once the page object is destroyed, which confirm checks
    // before using it.
    page_ = program.windows().find_as<EventPage>(kEventWindow);
    // Every dialog is a fixed 4680 by 3180 twips with no minimize or maximize box and no task bar
    // entry. The OK and Cancel buttons sit on the shared row at 2460.
    platform::window::setup_form(this, name, gbk(caption), 4680, 3180);
    platform::window::set_window_shape(this, {.border = platform::window::Border::kFixed,
                                              .minimize_box = false,
                                              .maximize_box = false,
                                              .in_task_bar = false});
    auto* ok = platform::window::add_picture_button(this, "Command1", gbk("确  定"), artwork(Artwork::kOk),
                                                    QRect(1200, 2460, 1095, 615));
    auto* cancel = platform::window::add_picture_button(this, "Command2", gbk("取  消"), artwork(Artwork::kCancel),
                                                        QRect(2520, 2460, 1095, 615));
    connect(ok, &QToolButton::clicked, this, [this] { confirm(); });
    connect(cancel, &QToolButton::clicked, this, [this] { close(); });
  }

 protected:
  // A text box with its caption, for the entry `entry`.
  QLineEdit* field(std::string_view name, const char* caption, const QRect& label, const QRect& box,
                   std::string Entries::*entry) {
    // The caption label takes the field's name plus "_caption", so its object name never clashes
    // with the text box.
    platform::window::add_label(this, std::string(name) + "_caption", gbk(caption), label);
    QLineEdit* text_box = platform::window::add_text_box(this, name, "", box);
    // Recording the pair here fixes the order confirm converts the fields in. The box is returned
    // so a subclass can give it focus or attach help to it.
    fields_.emplace_back(text_box, entry);
    return text_box;
  }
  // A check box for the entry `entry`.
  void option(std::string_view name, const char* caption, const QRect& box, bool Entries::*entry) {
    // Options are kept apart from fields because they are read with isChecked and never need
    // encoding.
    options_.emplace_back(platform::window::add_check_box(this, name, gbk(caption), box), entry);
  }

  // A help frame shown while `control` has the focus, drawn opaque over the
  // fields it lies on.
  void help_while_focused(QWidget* control, QGroupBox* help) {
    // The frame gets the tooltip background and is raised above its siblings, so it covers the
    // fields beneath it while visible. It then stays hidden until the control gains focus and
    // hides again when focus leaves.
    platform::window::set_colours(help, std::nullopt,
                                  platform::window::system_colour(platform::window::SystemColour::kTooltipBack));
    help->raise();
    help->hide();
    platform::window::watch_focus(control, [help](bool focused) { help->setVisible(focused); });
  }

 private:
  void confirm() {
    // The page may be waiting for its deletion already; the set knows it is gone.
    if (!page_ || program_.windows().find(kEventWindow) != page_) return;
    // Entries starts default-constructed, and every field recorded in fields_ overwrites its
    // member before add_lines_ sees it.
    Entries entries;
    for (const auto& [box, entry] : fields_) {
      std::optional<std::string> text = field_gbk(program_, box);
      if (!text) return;
      entries.*entry = *std::move(text);
    }
    // Options are read only after every field has converted.
    for (const auto& [check, entry] : options_) entries.*entry = check->isChecked();
    EventBoxes added;
    // Only kMissingField keeps the dialog open, showing the subclass's message under the program
    // title. Any other outcome goes on to append.
    if (add_lines_(entries, added) == DialogOutcome::kMissingField) {
      program_.dialogs().message(this, missing_message_(), std::string(wizard::kProgramTitle));
      return;
    }
    // The page is appended to only after a successful check, then the dialog closes itself through
    // the window set under its object name.
    page_->append(added);
    program_.windows().close(objectName().toStdString());
  }

  Talewright& program_;
  QPointer<EventPage> page_;
  AddLines add_lines_;
  MissingMessage missing_message_;
  std::vector<std::pair<QLineEdit*, std::string Entries::*>> fields_;  // in the order they were made
  std::vector<std::pair<QCheckBox*, bool Entries::*>> options_;
};

// Nine fields feed NpcEntries. The move-mode box shows a help frame while focused.
class NpcDialog : public EventDialog<NpcEntries> {
 public:
  explicit NpcDialog(Talewright& program)
      : EventDialog(program, kNpcDialog, "NPC", wizard::add_npc, wizard::npc_missing_message) {
    QLineEdit* name =
        field("Text1", "名字：", QRect(120, 150, 1200, 255), QRect(1320, 120, 1080, 285), &NpcEntries::name);
    field("Text2", "操作号(id)：", QRect(2520, 150, 1200, 255), QRect(3720, 120, 840, 285), &NpcEntries::operation_id);
    field("Text3", "配角号码(npc)：", QRect(120, 510, 1560, 255), QRect(1680, 480, 720, 285), &NpcEntries::npc_number);
    field("Text4", "初始坐标(以空格分界)：", QRect(120, 870, 2160, 255), QRect(2280, 840, 1200, 285),
          &NpcEntries::position);
    QLineEdit* move_mode = field("Text5", "状态：运动状态", QRect(120, 1230, 1440, 255), QRect(1560, 1200, 600, 285),
                                 &NpcEntries::move_mode);
    field("Text6", " 面向 脚步", QRect(2220, 1230, 1080, 255), QRect(3300, 1200, 1080, 285), &NpcEntries::facing_step);
    field("Text7", "对话内容：", QRect(120, 1590, 1080, 255), QRect(1200, 1560, 3360, 285), &NpcEntries::speech);
    platform::window::add_label(this, "Label8", gbk("触发事件："), QRect(120, 1950, 1080, 255));
    field("Text8", "标记事件", QRect(1200, 1950, 840, 255), QRect(2040, 1920, 720, 285), &NpcEntries::set_flag);
    field("Text9", "删除事件", QRect(2880, 1950, 840, 255), QRect(3720, 1920, 720, 285), &NpcEntries::clear_flag);
    platform::window::add_text_box(this, "Text10", "\"", QRect(4440, 2700, 120, 285))->hide();
    // The frame spans 1500 to 2400 twips, over the speech row at 1560 and the flag row at 1920. So
    // while it shows, it covers those fields, which cannot have focus at the same time as the
    // move-mode box.
    auto* help = platform::window::add_frame(this, "helpnpcmovemod", "", QRect(120, 1500, 3000, 900));
    QLabel* lines =
        platform::window::add_label(help, "Label11", wizard::npc_move_mode_help(), QRect(120, 120, 2760, 720));
    lines->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help_while_focused(move_mode, help);
    // Focus starts on the name, so the move-mode help is hidden when the dialog opens.
    name->setFocus();
  }
};

// Seven fields feed BoxEntries, with no options and no help frame.
class BoxDialog : public EventDialog<BoxEntries> {
 public:
  explicit BoxDialog(Talewright& program)
      : EventDialog(program, kBoxDialog, "宝箱", wizard::add_box, wizard::box_missing_message) {
    QLineEdit* id = field("Text1", "操作号(id)：", QRect(120, 150, 1200, 255), QRect(1320, 120, 600, 285),
                          &BoxEntries::operation_id);
    field("Text2", "宝箱号码(boxindex)：", QRect(2040, 150, 1800, 255), QRect(3840, 120, 720, 285),
          &BoxEntries::box_number);
    field("Text3", "宝箱坐标(以空格分界)：", QRect(120, 510, 2160, 255), QRect(2280, 480, 1200, 285),
          &BoxEntries::position);
    field("Text4", "已打开条件：", QRect(120, 870, 1200, 255), QRect(1320, 840, 720, 285), &BoxEntries::opened_flag);
    platform::window::add_label(this, "Label5", gbk("触发事件："), QRect(120, 1230, 1080, 255));
    field("Text5", "标记事件", QRect(1200, 1230, 840, 255), QRect(2040, 1200, 720, 285), &BoxEntries::set_flag);
    field("Text6", "删除事件", QRect(2880, 1230, 840, 255), QRect(3720, 1200, 720, 285), &BoxEntries::clear_flag);
    field("Text7", "获得物品(类型 号码)：", QRect(120, 1590, 2040, 255), QRect(2160, 1560, 1200, 285),
          &BoxEntries::goods);
    id->setFocus();
  }
};

// Three fields and two check boxes feed LinkEntries. Both boxes can be ticked at once, and
// add_link receives both values as they are.
class LinkDialog : public EventDialog<LinkEntries> {
 public:
  explicit LinkDialog(Talewright& program)
      : EventDialog(program, kLinkDialog, "场景接口", wizard::add_link, wizard::link_missing_message) {
    QLineEdit* event = field("Text1", "对应地图事件：", QRect(120, 150, 1440, 255), QRect(1560, 120, 720, 285),
                             &LinkEntries::map_event);
    field("Text2", "对应地图编号：", QRect(120, 870, 1440, 255), QRect(1560, 840, 2400, 285),
          &LinkEntries::map_parameters);
    field("Text3", "对应脚本编号：", QRect(120, 1230, 1440, 255), QRect(1560, 1200, 1200, 285),
          &LinkEntries::script_parameters);
    option("Check1", "触发后开启随机战斗", QRect(120, 1620, 3000, 285), &LinkEntries::fight_on);
    option("Check2", "触发后关闭随机战斗", QRect(120, 1980, 3000, 285), &LinkEntries::fight_off);
    // The help frame runs from 450 to 810 twips, in the gap between the map-event row (120 to 405)
    // and the map-number row from 840.
    auto* help = platform::window::add_frame(this, "helplink", "", QRect(120, 450, 4440, 360));
    platform::window::add_label(help, "Label4", wizard::link_map_event_help(), QRect(120, 60, 4200, 255));
    help_while_focused(event, help);
    event->setFocus();
  }
};

}  // namespace

// Registers one factory per window name, each capturing program by reference. Because the dialogs
// find the page under kEventWindow while being built, a dialog created before the page exists gets
// no page.
void add_event_pages(Talewright& program) {
  platform::window::WindowSet& windows = program.windows();
  windows.add(std::string(kEventWindow), [&program] { return std::make_unique<EventPage>(program); });
  windows.add(std::string(kNpcDialog), [&program] { return std::make_unique<NpcDialog>(program); });
  windows.add(std::string(kBoxDialog), [&program] { return std::make_unique<BoxDialog>(program); });
  windows.add(std::string(kLinkDialog), [&program] { return std::make_unique<LinkDialog>(program); });
}

}  // namespace zadkit::talewright
