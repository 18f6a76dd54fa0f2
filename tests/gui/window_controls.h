#pragma once
// For the fixtures of window tests: the window's controls, found by their design names.

#include <QString>
#include <QWidget>

#include "gui/app/controls.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"

namespace xyx {

class WindowControls {
 public:
  virtual ~WindowControls() = default;

 protected:
  // The window under test.
  virtual QWidget* Window() const = 0;

  template <typename T>
  T* Find(const char* name) const {
    return Window()->findChild<T*>(QString::fromUtf8(name));
  }
  ResultListView* List() const { return Find<ResultListView>("列表框"); }
  ResultListModel* Model() const { return qobject_cast<ResultListModel*>(List()->model()); }
  SearchButton* Button() const { return Find<SearchButton>("按钮搜索"); }
  SearchEdit* Edit() const { return Find<SearchEdit>("编辑框搜索"); }
};

}  // namespace xyx
