// The window layer's the tree view: roots and children, clicks, keys and Enter.
#include "platform/window/tree_view.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "platform/codec.h"
#include "platform/window/testing/control_testing.h"

namespace zadkit::platform::window {
namespace {
using platform::gbk;
namespace wt = window::testing;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Three roots at rows 0, 2 and 5, one child under mtbf and two keyless children under yxjs; every
// callback appends its kind and the GBK caption to log.
struct TreeFixture : ::testing::Test {
  TreeFixture() {
    tree = add_tree_view(&form, "tv1", QRect(0, 0, 2655, 6615),
                         {{"", "mtbf", gbk("媒体播放")},
                          {"mtbf", "music", gbk("播放音乐")},
                          {"", "yxjs", gbk("游戏角色")},
                          {"yxjs", "", gbk("创建主角")},
                          {"yxjs", "", gbk("转移控制")},
                          {"", "RANDRADE", gbk("随机几率")}},
                         {[this](const TreeNodeRef& n) { log.push_back("click " + n.caption); },
                          [this](const TreeNodeRef& n) { log.push_back("key " + n.caption); },
                          [this](const TreeNodeRef& n) { log.push_back("enter " + n.caption); }});
    // Sized and shown so the test helpers can click and press keys on visible rows.
    form.resize(300, 500);
    form.show();
  }
  QWidget form;
  QTreeWidget* tree = nullptr;
  std::vector<std::string> log;
};

TEST_F(TreeFixture, BuildsRootsAndChildrenInTableOrderCollapsed) {
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(1)->text(0), u("游戏角色"));
  EXPECT_EQ(tree->topLevelItem(1)->child(1)->text(0), u("转移控制"));
  // RANDRADE carries a key, but no row names it as a parent, so it stays childless.
  EXPECT_EQ(tree->topLevelItem(2)->childCount(), 0);
  EXPECT_FALSE(tree->topLevelItem(1)->isExpanded());
  EXPECT_EQ(tree->indentation(), 19);
  EXPECT_TRUE(wt::selected_tree_caption(&form, "tv1").isEmpty());
  // A keyless child is still found by its raw GBK caption.
  EXPECT_EQ(find_tree_node(tree, gbk("创建主角")), tree->topLevelItem(1)->child(0));
}

TEST_F(TreeFixture, ClickKeyboardSelectionAndEnterAreDistinctEvents) {
  wt::click_tree_node(&form, "tv1", u("创建主角"));
  // A second click on the node that is already selected reports click again.
  wt::click_tree_node(&form, "tv1", u("创建主角"));
  // Down moves from 创建主角 to its sibling 转移控制 and gives a single key event, not a click.
  wt::press_key(&form, "tv1", Qt::Key_Down);
  wt::press_key(&form, "tv1", Qt::Key_Return);
  wt::click_tree_node(&form, "tv1", u("游戏角色"));
  tree->setCurrentItem(tree->topLevelItem(2));  // the program's own choice is no event
  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_EQ(log, (std::vector<std::string>{"click " + gbk("创建主角"), "click " + gbk("创建主角"),
                                           "key " + gbk("转移控制"), "enter " + gbk("转移控制"),
                                           "click " + gbk("游戏角色")}));
  // Row 2, key yxjs: the last setCurrentItem lands on 游戏角色, the node clicked before.
  EXPECT_EQ(selected_tree_node(tree)->key, "yxjs");
  EXPECT_EQ(selected_tree_node(tree)->index, 2);
}

}  // namespace
}  // namespace zadkit::platform::window
