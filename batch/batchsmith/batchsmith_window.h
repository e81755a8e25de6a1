#pragma once
// Batchsmith's window Form1: the list of scripts to compile, the output
// folder, and the buttons that write, show and run the batch file
// (batch/generate.h does the work on files). Started programs (the text
// editor, the batch file in a terminal window) are not waited for.
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch/generate.h"
#include "platform/interpreter/launch.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/window/dialogs.h"

class QCheckBox;
class QPushButton;

namespace zadkit::platform::window {
class ListBox;
class TextArea;
class Timer;
}  // namespace zadkit::platform::window

namespace zadkit::batchsmith {

class BatchsmithWindow : public QWidget {
 public:
  // `toolkit` is where test, stamphead, batchrun and the two text files lie.
  explicit BatchsmithWindow(platform::window::Dialogs& dialogs,
                            std::filesystem::path toolkit = platform::program_folder());

  // The scripts' folder of the latest pick.
  const std::string& script_folder() const { return script_folder_; }

 private:
  void build_menus();
  void build_controls(QWidget* client);

  void pick_files();        // menu1_files
  void pick_folder();       // menu1_folder
  void choose_output();     // Command4
  void remove_item();       // qingchu
  void clear_list();        // qingkong
  void show_naming_rule();  // menu3_help
  void generate();          // Command3
  void show_batch_file();   // Command1
  void run_batch_file();    // Command2
  bool enter_pressed();     // Enter clicks the focused button, else Command3
  // Where the file dialog opens: never in the toolkit folder.
  std::filesystem::path dialog_folder() const;
  // True when `folder` may be a scripts' or the output folder; false, and the
  // user told why, when it is the toolkit folder.
  bool folder_allowed(const std::filesystem::path& folder, bool output);
  // Asks whether to replace the older copy that stopped a generation.
  bool agree_to_replace(const batch::GenerateOutcome& older);
  // menu3_readme and menu3_aboutsoft: a text file in the text editor.
  void open_text(const std::filesystem::path& file);

  // The batch file of the scripts' folder; when it is gone, a message and
  // both batch file buttons disabled.
  std::optional<std::filesystem::path> existing_batch_file();
  void add_items(const std::vector<std::filesystem::path>& items);
  std::vector<std::filesystem::path> items() const;
  void set_batch_buttons(bool enabled);
  // Keeps a started program to reap it once it has ended; false (and
  // `error`, the start's message, shown) when it did not start. `opened` names the file of an
  // opener, which is watched for a while: one that finds no way to open
  // the file ends at once with a failure, which is then shown.
  bool keep_started(const std::optional<platform::ChildProcess>& child, const std::string& error,
                    const std::filesystem::path& opened = {});
  void watch_openers();  // the tick of the timer opener_watch
  void message(const std::string& gbk_text);

  platform::window::Dialogs& dialogs_;
  const std::filesystem::path toolkit_;
  std::string script_folder_;
  struct Started {
    platform::ChildProcess child;
    std::filesystem::path opened;  // an opener's file while it is watched, else empty
    std::chrono::steady_clock::time_point watch_until;
  };
  std::vector<Started> started_;
  platform::window::Timer* opener_watch_ = nullptr;
  platform::window::ListBox* list_ = nullptr;
  platform::window::TextArea* output_box_ = nullptr;
  QCheckBox* run_at_once_ = nullptr;
  QCheckBox* delete_programs_ = nullptr;
  QPushButton* generate_ = nullptr;
  QPushButton* show_batch_ = nullptr;
  QPushButton* run_batch_ = nullptr;
};

}  // namespace zadkit::batchsmith
