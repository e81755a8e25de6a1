/*
 * Builds a read-only, single-selection tree widget from a flat node table and turns its signals
 * into click, keyboard-select and Enter callbacks. Each item keeps its table row, key and GBK
 * caption under user roles, so node_ref, find_tree_node and selected_tree_node work with the
 * table's own bytes rather than the decoded text. An event filter owned by the tree tracks whether
 * a key or a mouse button is held, and that state decides whether a change of the current item
 * counts as a keyboard selection.
 */
#include "platform/window/tree_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <map>

#include "platform/window/form.h"

namespace zadkit::platform::window {
namespace {

// Per-item data roles in column 0; the caption is kept as raw bytes next to the decoded display
// text, so lookups compare exact GBK.
constexpr int kIndexRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kCaptionRole = Qt::UserRole + 2;

TreeNodeRef node_ref(const QTreeWidgetItem* item) {
  return {item->data(0, kIndexRole).toInt(), item->data(0, kKeyRole).toByteArray().toStdString(),
          item->data(0, kCaptionRole).toByteArray().toStdString()};
}

// Tells a click, a selection by key and Enter apart.
class TreeEventFilter : public QObject {
 public:
  TreeEventFilter(QTreeWidget* tree, TreeViewEvents events) : QObject(tree), tree_(tree), events_(std::move(events)) {
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);
    // currentItemChanged also fires for clicks and for setCurrentItem calls; the two held flags
    // set by eventFilter are what screen those out.
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
      // Only a move made by a key counts: not a click, not a change by the program.
      if (item && key_held_ && !mouse_held_ && events_.keyboard_select) events_.keyboard_select(node_ref(item));
    });
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
      if (item && events_.click) events_.click(node_ref(item));
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        // Mouse presses arrive at the viewport, not the tree itself, which is why the filter is
        // installed on both; a double click sets the flag as well.
        if (watched == tree_->viewport()) mouse_held_ = true;
        break;
      case QEvent::MouseButtonRelease:
        if (watched == tree_->viewport()) mouse_held_ = false;
        break;
      case QEvent::KeyRelease:
        if (watched == tree_) key_held_ = false;
        break;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == tree_) key_held_ = true;
        // Enter and Return are consumed by returning true, so the tree's own handling of them
        // never runs; the callback gets the current item, and nothing is reported when there is
        // none.
        if (watched == tree_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
          if (QTreeWidgetItem* item = tree_->currentItem(); item && events_.enter) events_.enter(node_ref(item));
          return true;
        }
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  QTreeWidget* tree_;
  TreeViewEvents events_;
  bool mouse_held_ = false;
  bool key_held_ = false;
};

}  // namespace

QTreeWidget* add_tree_view(QWidget* parent, std::string_view name, const QRect& twips,
                           const std::vector<TreeNode>& nodes, TreeViewEvents events) {
  auto* tree = new QTreeWidget(parent);  // owned by its parent
  tree->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  tree->setGeometry(twips_rect(twips.x(), twips.y(), twips.width(), twips.height()));
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  tree->setIndentation(kTreeIndentPixels);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setRootIsDecorated(true);
  // The selection stays highlighted when the tree loses the focus.
  QPalette palette = tree->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  tree->setPalette(palette);

  // Maps each non-empty key to its item; std::less<> lets a parent key be looked up directly. With
  // a duplicate key, emplace keeps the first item, so later children hang under it.
  std::map<std::string, QTreeWidgetItem*, std::less<>> by_key;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const TreeNode& node = nodes[i];
    auto parent_item = by_key.find(node.parent_key);
    // A node whose parent key is empty or not yet seen becomes a top-level item, so a child listed
    // before its parent lands at the root.
    QTreeWidgetItem* item = node.parent_key.empty() || parent_item == by_key.end()
                                ? new QTreeWidgetItem(tree)               // owned by the tree
                                : new QTreeWidgetItem(parent_item->second);  // owned by its parent node
    item->setText(0, from_gbk(node.caption));
    item->setData(0, kIndexRole, static_cast<int>(i));
    item->setData(0, kKeyRole, QByteArray::fromStdString(node.key));
    item->setData(0, kCaptionRole, QByteArray::fromStdString(node.caption));
    if (!node.key.empty()) by_key.emplace(node.key, item);
  }
  // Clears the current item so the tree starts with nothing selected; this runs before the filter
  // connects its signals, so no callback fires.
  tree->setCurrentItem(nullptr);
  new TreeEventFilter(tree, std::move(events));  // owned by the tree
  return tree;
}

QTreeWidgetItem* find_tree_node(QTreeWidget* tree, std::string_view gbk_caption) {
  QByteArray wanted(gbk_caption.data(), static_cast<qsizetype>(gbk_caption.size()));
  QTreeWidgetItem* found = nullptr;
  int found_index = -1;
  // Visits items at every depth; when several share the caption, the smallest table index wins
  // rather than the visiting order, e.g. matches at rows 4 and 1 give row 1.
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    if ((*it)->data(0, kCaptionRole).toByteArray() != wanted) continue;
    int index = (*it)->data(0, kIndexRole).toInt();
    if (!found || index < found_index) {
      found = *it;
      found_index = index;
    }
  }
  return found;
}

std::optional<TreeNodeRef> selected_tree_node(QTreeWidget* tree) {
  // In single selection mode there is at most one selected item, and the first is taken.
  auto selected = tree->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  return node_ref(selected.front());
}

}  // namespace zadkit::platform::window
