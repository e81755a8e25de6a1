#pragma once
// Talewright's notices and Yes/No questions, without the windows: the answer
// codes its two questions write, the notice kinds and the picture each shows,
// and the notice's lifetime.
//
// A caller asks a question by setting the answer code to AnswerCode::kWaiting,
// showing the question modeless, resting a moment at a time while the code is
// still kWaiting, then closing the question and acting on the code. The last
// click before the caller's poll counts; a question closed by the system
// answers kNo.
#include <chrono>
#include <string>

namespace zadkit::wizard {

// The answer code of a question (the numbers are those the questions have
// always used).
enum class AnswerCode { kWaiting = 234, kYes = 6, kNo = 7 };

// The kind of a notice: the picture it shows. A notice created before any
// caller chose a kind shows the first picture, the exclamation mark.
enum class NoticeKind {
  kExclamation = 1,  // the empty save path
  kQuestion = 2,     // no caller uses it
  kInformation = 3,  // the compile notice
};

// The program-wide codes: the kind of the next notice, and the answers of the
// questions "save" and "quit". They keep their last value between uses.
struct AnswerCodes {
  NoticeKind notice_kind = NoticeKind::kExclamation;
  AnswerCode save_answer = AnswerCode::kNo;
  AnswerCode quit_answer = AnswerCode::kNo;
};

// A notice closes itself this long after it was created unless its caller
// stops its timer.
inline constexpr std::chrono::milliseconds kNoticeLifetime{1500};

// The texts of the windows (GBK).
std::string quit_question();      // 真的要不保存就退出吗?
std::string save_question();      // 保存完成，要编译吗?
std::string please_wait();        // 请稍候...
std::string close_question_text();  // 您真的要退出吗?

}  // namespace zadkit::wizard
