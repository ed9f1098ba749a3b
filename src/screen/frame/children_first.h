#pragma once
// A widget's children are deleted by QWidget's destructor, after the widget's own members are
// gone. Where children refer to members (the screen's layout units and pictures), a
// ChildrenFirst declared as the widget's last member deletes them first, in creation order.

#include <QList>
#include <QObject>

namespace brassvale {

class ChildrenFirst {
  public:
    explicit ChildrenFirst(QObject* owner) : owner_(owner) {}
    ~ChildrenFirst() {
        // A copy: every deletion takes the child off the owner's list.
        const QList<QObject*> children = owner_->children();
        for (QObject* child : children)
            delete child;
    }
    ChildrenFirst(const ChildrenFirst&) = delete;
    ChildrenFirst& operator=(const ChildrenFirst&) = delete;

  private:
    QObject* owner_;
};

}  // namespace brassvale
