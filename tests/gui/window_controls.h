#pragma once
// For the fixtures of window tests: the window's controls, found by their design names.

#include <QString>
#include <QTest>
#include <QWidget>

#include "gui/app/controls.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"
#include "gui/search/search_controller.h"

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
  // Lets the window run until the search in progress has ended, as the button's caption shows;
  // false when it has not within a minute.
  bool SearchEnds() const {
    return QTest::qWaitFor([this] { return Button()->text() == SearchController::kIdleCaption; },
                           60000);
  }
};

}  // namespace xyx
