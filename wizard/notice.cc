/*
 * Gives the texts of the questions and the waiting notice, each built by platform::gbk from its
 * literal on every call.
 */
#include "wizard/notice.h"

#include "platform/codec.h"

namespace zadkit::wizard {

std::string quit_question() { return platform::gbk("真的要不保存就退出吗?"); }
std::string save_question() { return platform::gbk("保存完成，要编译吗?"); }
std::string please_wait() { return platform::gbk("请稍候..."); }
std::string close_question_text() { return platform::gbk("您真的要退出吗?"); }

}  // namespace zadkit::wizard
