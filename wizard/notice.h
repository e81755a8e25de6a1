#pragma once
// Talewright's notices and Yes/No questions, without the windows: the answer
// codes its two questions write, the notice kinds and the picture each shows,
// and the notice's lifetime.
//
// A caller asks a question by setting the answer code to kAnswerWaiting,
// showing the question modeless, pausing a second at a time while the code is
// still kAnswerWaiting, then closing the question and acting on the code. The
// last click before the caller's poll counts; a question closed by the system
// answers kAnswerNo.
#include <chrono>
#include <string>

namespace zadkit::wizard {

inline constexpr int kAnswerWaiting = 234;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The program-wide codes: the kind of the next notice, and the answers of the
// questions "save" and "quit". They keep their last value between uses.
struct AnswerCodes {
  int notice_kind = 0;
  int save_answer = 0;
  int quit_answer = 0;
};

enum class NoticePicture { kExclamation, kQuestion, kInformation };

// The picture of a notice created while notice_kind is `kind`: 1 the
// exclamation mark, 2 the question mark, 3 the information sign; any other
// kind leaves the notice's first picture, the exclamation mark.
NoticePicture notice_picture(int kind);

// A notice closes itself this long after it was created unless its caller
// stops its timer.
inline constexpr std::chrono::milliseconds kNoticeLifetime{1500};

// The texts of the windows (GBK).
std::string quit_question();      // 真的要不保存就退出吗?
std::string save_question();      // 保存完成，要编译吗?
std::string please_wait();        // 请稍候...
std::string close_question_text();  // 您真的要退出吗?

}  // namespace zadkit::wizard
