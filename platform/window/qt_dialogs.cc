#include "platform/window/qt_dialogs.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>
#include <algorithm>

#include "platform/codec.h"
#include "platform/window/application.h"
#include "platform/window/file_filter.h"
#include "platform/window/form.h"

namespace zadkit::platform::window {
namespace {

// A dialog's text wraps at this width, or earlier on a narrow screen (the
// room of a title bar's icon and buttons kept on each side).
constexpr int kWrapWidth = 520;
constexpr int kSideRoom = 100;
// A message shows at most this many lines, and this many characters, of its
// text; a longer text is shown whole under the box's details, where it
// scrolls.
constexpr int kMessageLines = 24;
constexpr qsizetype kMessageCharacters = 1200;

QRect free_area(const QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Moves a shown window so that it lies whole inside its screen's free area.
void keep_on_screen(QWidget* window) {
  const QRect area = free_area(window);
  const QRect frame = window->frameGeometry();
  QPoint place = frame.topLeft();
  place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
  place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
  if (place != frame.topLeft()) window->move(window->pos() + (place - frame.topLeft()));
}

// The start of a long message: whole lines up to the limits, then "……".
QString message_start(const QString& text) {
  qsizetype end = 0;
  for (int line = 0; line < kMessageLines; ++line) {
    const qsizetype next = text.indexOf(u'\n', end);
    if (next < 0 || next + 1 > kMessageCharacters) break;
    end = next + 1;
  }
  if (end == 0) end = std::min(text.size(), kMessageCharacters);
  return text.left(end) + QString::fromUtf8("……");
}

QMessageBox::Icon qt_icon(Icon icon) {
  switch (icon) {
    case Icon::kInformation:
      return QMessageBox::Information;
    case Icon::kQuestion:
      return QMessageBox::Question;
    case Icon::kExclamation:
      return QMessageBox::Warning;
    case Icon::kCritical:
      return QMessageBox::Critical;
    case Icon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

std::vector<std::pair<Answer, QMessageBox::StandardButton>> button_set(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return {{Answer::kOk, QMessageBox::Ok}};
    case Buttons::kOkCancel:
      return {{Answer::kOk, QMessageBox::Ok}, {Answer::kCancel, QMessageBox::Cancel}};
    case Buttons::kYesNo:
      return {{Answer::kYes, QMessageBox::Yes}, {Answer::kNo, QMessageBox::No}};
    case Buttons::kYesNoCancel:
      return {{Answer::kYes, QMessageBox::Yes}, {Answer::kNo, QMessageBox::No}, {Answer::kCancel, QMessageBox::Cancel}};
    case Buttons::kRetryCancel:
      return {{Answer::kRetry, QMessageBox::Retry}, {Answer::kCancel, QMessageBox::Cancel}};
    case Buttons::kAbortRetryIgnore:
      return {{Answer::kAbort, QMessageBox::Abort}, {Answer::kRetry, QMessageBox::Retry},
              {Answer::kIgnore, QMessageBox::Ignore}};
  }
  return {{Answer::kOk, QMessageBox::Ok}};
}

// A message box as a person expects one: a title bar with a close button
// alone, and at least as wide as its title, which a window manager would
// otherwise cut to "..." above a short text.
void fit_title_bar(QMessageBox& box) {
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  auto* title_room = new QSpacerItem(title_bar_width(&box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  grid->addItem(title_room, grid->rowCount(), 0, 1, grid->columnCount());  // owned by the layout
}

QString title_or_program(const std::string& gbk_title) {
  return gbk_title.empty() ? program_title() : from_gbk(gbk_title);
}

// "desc|pattern|..." as Qt's name filters "desc (pattern pattern)"; the
// dialog shows only the description (see file_dialog).
QStringList qt_name_filters(const std::string& filter) {
  QStringList filters;
  for (const auto& entry : parse_file_filter(filter)) {
    QStringList globs;
    for (const auto& glob : entry.patterns) globs << QString::fromStdString(glob);
    filters << from_gbk(entry.description) + " (" + globs.join(' ') + ")";
  }
  return filters;
}

// An input box that gives only a text GBK can hold: OK on any other text
// names the first character it cannot hold, and the box stays open.
class GbkInputDialog : public QInputDialog {
 public:
  using QInputDialog::QInputDialog;
  const std::string& gbk() const { return gbk_; }

  void showEvent(QShowEvent* event) override {
    QInputDialog::showEvent(event);
    keep_on_screen(this);
  }

  void done(int result) override {
    if (result == QDialog::Accepted) {
      std::optional<std::string> converted = to_gbk(textValue());
      if (!converted) {
        refuse();
        return;
      }
      gbk_ = *std::move(converted);
    }
    QInputDialog::done(result);
  }

 private:
  void refuse() {
    const NotGbk where = first_outside_gbk(textValue()).value_or(NotGbk{});
    const char32_t code[] = {where.character};
    const QString text = QString::fromUtf8("输入的文字中有GBK编码无法表示的字符“%1”(%2)，请改正。")
                             .arg(QString::fromUcs4(code, 1), QString::fromStdString(code_point_name(where.character)));
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    fit_title_bar(box);
    box.exec();
  }

  std::string gbk_;
};

// A file dialog for one file. Qt's dialog reads a double quote in the name
// field as the start of a list of quoted names ("a" "b") and would give back
// another file than the one typed (a"9.txt gives 9.txt, perhaps in another
// folder): such a name is refused, naming the character, and the dialog stays.
class OneFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (fileMode() != QFileDialog::ExistingFiles && name && name->text().contains(u'"')) {
      QMessageBox box(QMessageBox::Warning, windowTitle(),
                      QString::fromUtf8("文件名中不能有字符“\"”(%1)，请改正。")
                          .arg(QString::fromStdString(code_point_name(U'"'))),
                      QMessageBox::Ok, this);
      fit_title_bar(box);
      box.exec();
      name->setFocus();
      return;
    }
    QFileDialog::accept();
  }
};

}  // namespace

Answer QtDialogs::message_box(QWidget* owner, const MessageBoxRequest& request) {
  const QString text = request.text_is_utf8 ? QString::fromStdString(request.text) : from_gbk(request.text);
  const bool long_text = text.count(u'\n') >= kMessageLines || text.size() > kMessageCharacters;
  QMessageBox box(qt_icon(request.icon), title_or_program(request.title), long_text ? message_start(text) : text,
                  QMessageBox::NoButton, owner);
  if (long_text) box.setDetailedText(text);
  auto set = button_set(request.buttons);
  for (size_t i = 0; i < set.size(); ++i) {
    const auto& [answer, button] = set[i];
    QPushButton* shown = box.addButton(button);
    if (i < request.captions.size()) shown->setText(from_gbk(request.captions[i]));
    if (request.default_button == answer) box.setDefaultButton(button);
  }
  if (!request.default_button) box.setDefaultButton(set.front().second);
  fit_title_bar(box);
  int clicked = box.exec();
  for (const auto& [answer, button] : set) {
    if (clicked == button) return answer;
  }
  return request.buttons == Buttons::kOk ? Answer::kOk : request.buttons == Buttons::kYesNo ? Answer::kNo : Answer::kCancel;
}

std::optional<std::string> QtDialogs::input_box(QWidget* owner, const InputBoxRequest& request) {
  GbkInputDialog dialog(owner);
  dialog.setWindowTitle(title_or_program(request.title));
  dialog.setLabelText(from_gbk(request.prompt));
  // A long prompt (a command's help) wraps, so that the box fits the screen.
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    label->setWordWrap(true);
    label->setFixedWidth(std::min(kWrapWidth, free_area(&dialog).width() - 2 * kSideRoom));
  }
  dialog.setTextValue(from_gbk(request.default_text));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.gbk();
}

FileDialogResult QtDialogs::file_dialog(QWidget* owner, const FileDialogRequest& request) {
  OneFileDialog dialog(owner);
  bool save = request.kind == FileDialogKind::kSave;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile
                          : request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (!request.title.empty()) dialog.setWindowTitle(from_gbk(request.title));
  QStringList filters = qt_name_filters(request.filter);
  // The list shows each description as written, without Qt's pattern list
  // after it: a description often holds its pattern already ("bda文件(*.bda)").
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    int index = request.filter_index - 1;
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
  }
  if (!request.default_extension.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.default_extension));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwrite_prompt);
  std::filesystem::path folder = request.folder;
  if (folder.empty() && request.file_name.has_parent_path()) folder = request.file_name.parent_path();
  if (!folder.empty()) dialog.setDirectory(path_text(folder));
  if (!request.file_name.empty()) dialog.selectFile(path_text(request.file_name.filename()));
  if (dialog.exec() != QDialog::Accepted) return {};
  FileDialogResult result{true, {}};
  for (const QString& file : dialog.selectedFiles()) result.files.push_back(text_path(file));
  if (result.files.empty()) result.accepted = false;
  return result;
}

std::optional<std::filesystem::path> QtDialogs::browse_for_folder(QWidget* owner, const std::string& title) {
  QString folder = QFileDialog::getExistingDirectory(owner, from_gbk(title));
  if (folder.isEmpty()) return std::nullopt;
  return text_path(folder);
}

}  // namespace zadkit::platform::window
