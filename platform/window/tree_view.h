#pragma once
// A tree view built from a table of nodes: categories and their entries, each
// with a caption (GBK) and an optional key. The tree is read-only (no caption
// is edited in place), starts with every node collapsed and nothing selected,
// keeps its selection highlighted while it has no focus, and indents each
// level by 19 pixels.
//
// Three events are told apart:
//   click            a node was clicked with the left mouse button (also when
//                    it was already selected);
//   keyboard_select  the selection moved to a node by a key (arrows, Home...);
//   enter            Enter or Return was pressed on the selected node.
// A click does not also report keyboard_select.
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace zadkit::platform::window {

struct TreeNode {
  std::string parent_key;  // the key of the node it hangs under; empty: a root
  std::string key;         // may be empty (such a node holds no children)
  std::string caption;     // GBK
};

// A node as the events report it.
struct TreeNodeRef {
  int index = -1;       // its row in the table
  std::string key;      // as in the table
  std::string caption;  // GBK, as in the table
};

struct TreeViewEvents {
  std::function<void(const TreeNodeRef&)> click;
  std::function<void(const TreeNodeRef&)> keyboard_select;
  std::function<void(const TreeNodeRef&)> enter;
};

inline constexpr int kTreeIndentPixels = 19;

// Adds the nodes in table order, each as the last child of its parent (a
// parent must come before its children). A parent key that no earlier node
// carries makes the node a root.
QTreeWidget* add_tree_view(QWidget* parent, std::string_view name, const QRect& twips,
                           const std::vector<TreeNode>& nodes, TreeViewEvents events);

// The node of the tree with this GBK caption (the first in table order), or null.
QTreeWidgetItem* find_tree_node(QTreeWidget* tree, std::string_view gbk_caption);

// The selected node, if any.
std::optional<TreeNodeRef> selected_tree_node(QTreeWidget* tree);

}  // namespace zadkit::platform::window
