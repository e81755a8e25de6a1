// step1, the scene settings page: the save path, the scene name and whether
// it is shown when the scene is entered.
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/look.h"
#include "wizard/scene_settings.h"
#include "wizard/talewright/talewright.h"
#include "wizard/talewright/wizard_pages.h"

namespace zadkit::talewright {
namespace {
using platform::gbk;
using wizard::Page;

class ScenePage : public QWidget {
 public:
  explicit ScenePage(Talewright& program) : program_(program) {
    program_.session().begin_scene_settings();

    setup_page(this, kSceneWindow);
    add_banner(this, "Label1", gbk("基本设置"), "Label2", gbk("设置脚本文件的基本属性。"));
    platform::window::add_label(this, "labelfilename", gbk("请输入脚本文件的保存路径：(文件名为X-X.txt形式)"),
                                QRect(360, 1320, 8400, 300));
    file_name_ = platform::window::add_text_box(this, "txtfilename", "", QRect(360, 1680, 7800, 330));
    // The path comes from the save dialog and cannot be typed, yet a click
    // into the box takes the focus there, so that keys typed next do not land
    // in the scene name; Tab passes it by.
    file_name_->setReadOnly(true);
    file_name_->setFocusPolicy(Qt::ClickFocus);
    platform::window::set_colours(file_name_, QColor(Qt::black), QColor(Qt::white));
    auto* browse = platform::window::add_picture_button(this, "Command1", "", artwork(Artwork::kBrowse),
                                                        QRect(8280, 1650, 480, 390));
    platform::window::add_label(this, "labelscenename", gbk("请输入新场景的名称，没有请留空：(10字节以内)"),
                                QRect(360, 2400, 8400, 300));
    scene_name_ = platform::window::add_text_box(this, "txtscenename", "", QRect(360, 2760, 4000, 330));
    show_name_ = platform::window::add_check_box(this, "checkshowscenename", gbk("进入场景后自动显示场景名称"),
                                                 QRect(360, 3360, 6000, 330));
    show_name_->setEnabled(false);
    next_ = add_row_button(this, "cmdnext", gbk("下 一 步"), Artwork::kNext, 1);
    auto* quit = add_row_button(this, "cmdquit", gbk("退    出"), Artwork::kQuit, 0);
    scene_name_->setFocus();

    connect(browse, &QToolButton::clicked, this, [this] { choose_save_path(); });
    connect(scene_name_, &QLineEdit::textChanged, this, [this] { name_changed(); });
    connect(show_name_, &QCheckBox::clicked, this,
            [this] { program_.session().show_option_clicked(show_name_->isChecked(), show_name_->isEnabled()); });
    connect(next_, &QToolButton::clicked, this, [this] { go_on(); });
    connect(quit, &QToolButton::clicked, this, [this] { program_.end_program(); });
  }

 private:
  void choose_save_path() {
    platform::window::FileDialogResult chosen =
        program_.dialogs().file_dialog(this, script_file_request(platform::window::FileDialogKind::kSave));
    // A cancelled dialog keeps the name chosen before.
    if (chosen.accepted && !chosen.files.empty()) program_.session().choose_save_path(chosen.files.front());
    file_name_->setText(platform::window::path_text(program_.session().script_path()));
  }

  void name_changed() {
    const QString name = scene_name_->text();
    std::optional<std::string> gbk_name = platform::window::to_gbk(name);
    wizard::SceneFieldControls controls =
        gbk_name ? program_.session().scene_name_changed(*gbk_name)
                 : wizard::scene_name_not_gbk(static_cast<size_t>(name.toUcs4().size()));
    next_->setEnabled(controls.next_enabled);
    show_name_->setEnabled(controls.option_enabled);
  }

  void go_on() {
    if (!field_gbk(program_, scene_name_)) return;
    std::optional<Page> next = program_.session().leave_scene_settings();
    if (!next) {
      program_.show_notice(wizard::NoticeKind::kExclamation, wizard::empty_save_path_notice());
      return;
    }
    program_.go(Page::kScene, *next);
  }

  Talewright& program_;
  QLineEdit* file_name_ = nullptr;
  QLineEdit* scene_name_ = nullptr;
  QCheckBox* show_name_ = nullptr;
  QToolButton* next_ = nullptr;
};

}  // namespace

void add_scene_page(Talewright& program) {
  program.windows().add(std::string(kSceneWindow), [&program] { return std::make_unique<ScenePage>(program); });
}

}  // namespace zadkit::talewright
