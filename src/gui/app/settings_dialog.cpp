// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <chrono>
#include <utility>

#include "core/results/playback.h"
#include "core/search/search_history.h"
#include "core/search/search_job.h"
#include "core/text/encoding.h"
#include "core/web/http_session.h"
#include "gui/platform/accessible.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/local_text_qt.h"
#include "gui/platform/logging.h"
#include "gui/search/failure_words.h"

namespace xyx {

namespace {

// Where a row keeps its password: in the name cell, never shown.
constexpr int kPasswordRole = Qt::UserRole + 1;

// Background given to the cell that accept() found wrong; ClearMarks removes it, and so does any
// later edit of that cell through the itemChanged handler in CreateControls.
const QColor kMarked(255, 214, 214);
// Style of the three problem labels made by MakeProblemLabel: the service row, the proxy address
// and the failed save.
constexpr auto kProblemStyle = "color: #b00000;";

// One process-wide slot for a hook. Run empties it with std::exchange before calling the hook, so
// each hook set through setNextHook serves exactly one dialog. Any Run after it, including one
// started inside the hook, goes back to exec().
std::function<void(SettingsDialog&)>& NextHook() {
  static std::function<void(SettingsDialog&)> hook;
  return hook;
}

// QString::fromStdString reads its argument as UTF-8, so every std::string shown in the dialog is
// taken as UTF-8 text.
QString Utf8(const std::string& text) {
  return QString::fromStdString(text);
}

QPushButton* MakeButton(const QString& text, const QString& name, const QString& description,
                        QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // An autoDefault button in a dialog becomes the default button while it has focus; with this
  // off, Return never presses Add, Remove, Test and the rest.
  button->setAutoDefault(false);
  Describe(button, description);
  return button;
}

// Hidden until accept() or a failed Write has something to say; ClearMarks empties and hides all
// three again. Selectable so that the message can be copied.
QLabel* MakeProblemLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet(QString::fromLatin1(kProblemStyle));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->hide();
  return label;
}

// What is wrong with a row, in the dialog's words.
QString ProblemText(const ServiceFieldProblem& problem) {
  // Each listed problem returns its own text; the line after the switch is reached only by a value
  // that matches no case.
  switch (problem.problem) {
    case ServiceProblem::NameMissing:
      return SettingsDialog::tr("请填写名称");
    case ServiceProblem::NameHasControl:
      return SettingsDialog::tr("名称中不能有控制字符");
    case ServiceProblem::NameTooLong:
      return SettingsDialog::tr("名称过长（最多 %1 字节）").arg(kLongestServiceName);
    case ServiceProblem::AddressMissing:
      return SettingsDialog::tr("请填写地址");
    case ServiceProblem::AddressTooLong:
      return SettingsDialog::tr("地址过长");
    case ServiceProblem::HostUnusable:
      return SettingsDialog::tr(
          "主机名中有不能用的字符；地址应为 主机、主机:端口 或 http(s):// 网址");
    case ServiceProblem::SchemeNotHttp:
      return SettingsDialog::tr("地址只能以 http:// 或 https:// 开头");
    case ServiceProblem::HostMissing:
      return SettingsDialog::tr("地址缺少主机名；地址应为 主机、主机:端口 或 http(s):// 网址");
    case ServiceProblem::NeedsBrackets:
      return SettingsDialog::tr("IPv6 地址要写在方括号里，例如 [::1]:8080");
    case ServiceProblem::PortUnusable:
      return SettingsDialog::tr("端口应是 1 到 65535 之间的数字");
    case ServiceProblem::PathUnusable:
      return SettingsDialog::tr("网址的路径中不能有空格或控制字符");
    case ServiceProblem::PathWithoutScheme:
      return SettingsDialog::tr("带路径的地址要以 http:// 或 https:// 开头");
    case ServiceProblem::AccountInAddress:
      return SettingsDialog::tr("账号请填在账号和密码栏，不要写在地址里");
    case ServiceProblem::AccountHasControl:
      return SettingsDialog::tr("账号和密码中不能有控制字符");
    case ServiceProblem::AccountTooLong:
      return SettingsDialog::tr("账号或密码过长（各最多 %1 字节）").arg(kLongestServiceAccount);
    case ServiceProblem::SameName:
      // otherRow is inserted exactly as ServiceProblemAt gives it, while the row of the message
      // itself gets one added in RowProblemText.
      return SettingsDialog::tr("名称与第 %1 行相同").arg(problem.otherRow);
    case ServiceProblem::SameAddress:
      return SettingsDialog::tr("地址与第 %1 行相同").arg(problem.otherRow);
  }
  return SettingsDialog::tr("地址不对");
}

QString ProblemText(ProxyProblem problem) {
  switch (problem) {
    case ProxyProblem::Missing:
      return SettingsDialog::tr("请填写代理服务器，例如 proxy.example:3128");
    case ProxyProblem::TooLong:
      return SettingsDialog::tr("代理服务器地址过长");
    // BlankOrControl leaves the switch and shares its text with any value that matches no case.
    case ProxyProblem::BlankOrControl:
      break;
  }
  return SettingsDialog::tr("代理服务器地址中不能有空格或控制字符");
}

// "第 2 行：" and what is wrong with the row.
QString RowProblemText(int row, const ServiceFieldProblem& problem) {
  // `row` counts from zero and is shown counting from one: row 1 gives "第 2 行：" followed by the
  // problem's text.
  return SettingsDialog::tr("第 %1 行：%2").arg(QString::number(row + 1), ProblemText(problem));
}

}  // namespace

SettingsDialog::SettingsDialog(RegistryStore store, QWidget* parent)
    : QDialog(parent), store_(std::move(store)) {
  setObjectName(QStringLiteral("设置对话框"));
  setWindowTitle(tr("设置"));
  // Load fills the controls, so they have to exist first.
  CreateControls();
  Load();
}

SettingsDialog::~SettingsDialog() {
  // A test still running is abandoned; its outcome, posted to this dialog, goes with it.
  testJob_.reset();
}

// Returns true only when the dialog ends Accepted, which accept() allows only after every check
// passed and Write succeeded.
bool SettingsDialog::Run(RegistryStore store, QWidget* parent) {
  SettingsDialog dialog(std::move(store), parent);
  if (auto hook = std::exchange(NextHook(), {})) {
    // With a hook the dialog is shown modeless and the hook drives it; the dialog is destroyed
    // when Run returns.
    dialog.show();
    hook(dialog);
    // Stays Rejected unless the hook reached QDialog::accept through accept().
    return dialog.result() == QDialog::Accepted;
  }
  return dialog.exec() == QDialog::Accepted;
}

void SettingsDialog::setNextHook(std::function<void(SettingsDialog&)> hook) {
  NextHook() = std::move(hook);
}

void SettingsDialog::CreateControls() {
  auto* layout = new QVBoxLayout(this);

  // The services.
  auto* services = new QGroupBox(tr("搜索服务"), this);
  auto* servicesLayout = new QGridLayout(services);
  // One row per service; the password has no column and rides on the name item under
  // kPasswordRole.
  table_ = new QTableWidget(0, 4, services);
  table_->setObjectName(QStringLiteral("服务表"));
  table_->setHorizontalHeaderLabels({tr("名称"), tr("地址"), tr("账号"), tr("启用")});
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->setVisible(false);
  // Only the address stretches with the dialog; name and account keep the widths set below until
  // dragged, and the check column fits its box.
  table_->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Interactive);
  table_->horizontalHeader()->setSectionResizeMode(kAddressColumn, QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(kUserColumn, QHeaderView::Interactive);
  table_->horizontalHeader()->setSectionResizeMode(kEnabledColumn, QHeaderView::ResizeToContents);
  table_->setColumnWidth(kNameColumn, 130);
  table_->setColumnWidth(kUserColumn, 110);
  table_->setMinimumHeight(150);
  Describe(table_,
           tr("每行一个搜索服务：名称、地址（主机、主机:端口 或 http(s):// 网址）、"
              "账号，以及是否启用"),
           tr("搜索服务列表"));
  servicesLayout->addWidget(table_, 0, 0, 1, 2);

  auto* passwordLabel = new QLabel(tr("所选服务的密码："), services);
  // A single field serves the current row: CurrentRowChanged fills it from the row's name item,
  // and the textEdited handler below stores it back.
  password_ = new QLineEdit(services);
  password_->setObjectName(QStringLiteral("服务密码"));
  password_->setEchoMode(QLineEdit::Password);
  password_->setMaxLength(static_cast<int>(kLongestServiceAccount));
  passwordLabel->setBuddy(password_);
  Describe(password_, tr("所选服务的账号密码，随搜索发给该服务"), tr("密码"));
  auto* passwordRow = new QHBoxLayout;
  passwordRow->addWidget(passwordLabel);
  passwordRow->addWidget(password_, 1);
  servicesLayout->addLayout(passwordRow, 1, 0, 1, 2);

  auto* buttons = new QHBoxLayout;
  add_ = MakeButton(tr("添加"), QStringLiteral("添加服务"), tr("在列表末尾添加一个搜索服务"),
                    services);
  remove_ = MakeButton(tr("删除"), QStringLiteral("删除服务"), tr("删除所选的搜索服务"), services);
  up_ =
      MakeButton(tr("上移"), QStringLiteral("上移服务"), tr("把所选的搜索服务上移一行"), services);
  down_ =
      MakeButton(tr("下移"), QStringLiteral("下移服务"), tr("把所选的搜索服务下移一行"), services);
  test_ = MakeButton(tr("测试"), QStringLiteral("测试服务"),
                     tr("向所选的搜索服务发一次空白搜索，看它是否应答"), services);
  // The row buttons sit left; the stretch pushes Test to the right edge.
  for (QPushButton* button : {add_, remove_, up_, down_}) buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(test_);
  servicesLayout->addLayout(buttons, 2, 0, 1, 2);

  // Shows a test's progress and its outcome, or why the row could not be tested.
  testResult_ = new QLabel(services);
  testResult_->setObjectName(QStringLiteral("测试结果"));
  testResult_->setWordWrap(true);
  testResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  testResult_->hide();  // shown once there is an outcome
  servicesLayout->addWidget(testResult_, 3, 0, 1, 2);
  serviceProblem_ = MakeProblemLabel(QStringLiteral("服务问题"), services);
  servicesLayout->addWidget(serviceProblem_, 4, 0, 1, 2);
  layout->addWidget(services, 1);

  // The proxy.
  auto* proxy = new QGroupBox(tr("代理"), this);
  auto* proxyLayout = new QGridLayout(proxy);
  proxyNone_ = new QRadioButton(tr("不用代理"), proxy);
  proxyNone_->setObjectName(QStringLiteral("代理无"));
  Describe(proxyNone_, tr("直接连接搜索服务"));
  proxySystem_ = new QRadioButton(tr("系统代理"), proxy);
  proxySystem_->setObjectName(QStringLiteral("代理系统"));
  Describe(proxySystem_, tr("使用系统的代理设置（环境变量 http_proxy）"));
  proxyServer_ = new QRadioButton(tr("代理服务器："), proxy);
  proxyServer_->setObjectName(QStringLiteral("代理指定"));
  Describe(proxyServer_, tr("经由右边填写的代理服务器连接"));
  // Groups the three radio buttons so that exactly one of them stays checked.
  auto* proxyGroup = new QButtonGroup(proxy);
  for (QRadioButton* radio : {proxyNone_, proxySystem_, proxyServer_}) proxyGroup->addButton(radio);
  proxyAddress_ = new QLineEdit(proxy);
  proxyAddress_->setObjectName(QStringLiteral("代理地址"));
  proxyAddress_->setPlaceholderText(tr("主机:端口"));
  proxyAddress_->setMaxLength(static_cast<int>(kLongestProxyServer));
  Describe(proxyAddress_, tr("代理服务器的主机和端口，例如 proxy.example:3128"),
           tr("代理服务器地址"));
  proxyLayout->addWidget(proxyNone_, 0, 0);
  proxyLayout->addWidget(proxySystem_, 0, 1);
  proxyLayout->addWidget(proxyServer_, 1, 0);
  proxyLayout->addWidget(proxyAddress_, 1, 1, 1, 2);
  proxyLayout->setColumnStretch(2, 1);
  proxyProblem_ = MakeProblemLabel(QStringLiteral("代理问题"), proxy);
  proxyLayout->addWidget(proxyProblem_, 2, 0, 1, 3);
  // The address can be typed only while "代理服务器" is checked; Load sets the same state once more,
  // since a setChecked that changes nothing sends no toggled.
  connect(proxyServer_, &QRadioButton::toggled, proxyAddress_, &QLineEdit::setEnabled);
  layout->addWidget(proxy);

  // The search: its time limit and its history.
  auto* search = new QGroupBox(tr("搜索"), this);
  auto* searchLayout = new QGridLayout(search);
  auto* timeLabel = new QLabel(tr("时限："), search);
  timeLimit_ = new QSpinBox(search);
  timeLimit_->setObjectName(QStringLiteral("时限"));
  timeLimit_->setRange(kLeastTimeLimit, kMostTimeLimit);
  timeLimit_->setSuffix(tr(" 秒"));
  timeLabel->setBuddy(timeLimit_);
  Describe(timeLimit_, tr("一次搜索最多等待的秒数"), tr("时限（秒）"));
  history_ = new QCheckBox(tr("保存搜索记录"), search);
  history_->setObjectName(QStringLiteral("搜索记录开关"));
  Describe(history_, tr("记下搜索过的关键词，在搜索框里提示"));
  // Only marks the history for clearing; Write clears it, and only after OK.
  clearHistory_ = MakeButton(tr("清除搜索记录"), QStringLiteral("清除搜索记录"),
                             tr("按“确定”后忘掉所有搜索过的关键词"), search);
  historyNote_ = new QLabel(tr("按“确定”后清除"), search);
  historyNote_->setObjectName(QStringLiteral("清除提示"));
  historyNote_->hide();
  searchLayout->addWidget(timeLabel, 0, 0);
  searchLayout->addWidget(timeLimit_, 0, 1);
  searchLayout->addWidget(history_, 1, 0, 1, 2);
  searchLayout->addWidget(clearHistory_, 1, 2);
  searchLayout->addWidget(historyNote_, 1, 3);
  searchLayout->setColumnStretch(4, 1);
  layout->addWidget(search);

  // The player.
  auto* player = new QGroupBox(tr("快播播放器"), this);
  auto* playerLayout = new QHBoxLayout(player);
  playerPath_ = new QLineEdit(player);
  playerPath_->setObjectName(QStringLiteral("播放器路径"));
  playerPath_->setPlaceholderText(tr("QvodPlayer.exe 的位置"));
  Describe(playerPath_, tr("双击资源时启动的快播主程序"), tr("播放器路径"));
  choosePlayer_ =
      MakeButton(tr("选择…"), QStringLiteral("选择播放器"), tr("在文件中选择快播主程序"), player);
  playerLayout->addWidget(playerPath_, 1);
  playerLayout->addWidget(choosePlayer_);
  layout->addWidget(player);

  saveProblem_ = MakeProblemLabel(QStringLiteral("保存问题"), this);
  layout->addWidget(saveProblem_);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = box->button(QDialogButtonBox::Ok);
  ok->setText(tr("确定"));
  ok->setObjectName(QStringLiteral("确定"));
  Describe(ok, tr("检查并保存设置"));
  QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
  cancel->setText(tr("取消"));
  cancel->setObjectName(QStringLiteral("取消"));
  Describe(cancel, tr("不保存，关闭设置"));
  layout->addWidget(box);

  // Ends in the overriding accept(), which checks and writes before QDialog::accept closes the
  // dialog.
  connect(box, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
  connect(add_, &QPushButton::clicked, this, &SettingsDialog::AddService);
  connect(remove_, &QPushButton::clicked, this, &SettingsDialog::RemoveService);
  connect(up_, &QPushButton::clicked, this, &SettingsDialog::MoveServiceUp);
  connect(down_, &QPushButton::clicked, this, &SettingsDialog::MoveServiceDown);
  connect(test_, &QPushButton::clicked, this, &SettingsDialog::TestService);
  connect(choosePlayer_, &QPushButton::clicked, this, &SettingsDialog::ChoosePlayer);
  connect(clearHistory_, &QPushButton::clicked, this, &SettingsDialog::ClearHistory);
  // The signal's four cell numbers are dropped; the slot reads the current row from the table.
  connect(table_, &QTableWidget::currentCellChanged, this, &SettingsDialog::CurrentRowChanged);
  // textEdited comes only from typing, not from the setText in CurrentRowChanged, so showing a
  // row's password never writes it back. No current row gives a null item and the text goes
  // nowhere.
  connect(password_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (QTableWidgetItem* item = table_->item(table_->currentRow(), kNameColumn)) {
      item->setData(kPasswordRole, text);
    }
  });
  // An edited cell is no longer the one that was wrong.
  connect(table_, &QTableWidget::itemChanged, this, [](QTableWidgetItem* item) {
    if (item->data(Qt::BackgroundRole).isValid()) {
      item->setData(Qt::BackgroundRole, QVariant());
      item->setToolTip(QString());
    }
  });

  resize(640, 600);
}

// Every value read is kept as loaded*, so that Write can compare and write only what changed.
void SettingsDialog::Load() {
  for (const SearchService& service : LoadServices(store_)) AppendRow(service);
  // Taken back from the table rather than from the store: a row whose name AppendRow filled in
  // compares equal, so an OK with no edits writes no services.
  loadedServices_ = Services();
  if (table_->rowCount() > 0) table_->setCurrentCell(0, kNameColumn);
  // Called directly: with no rows nothing changes the current cell, yet the buttons and the
  // password field still need their state.
  CurrentRowChanged();

  loadedProxy_ = LoadProxySetting(store_);
  proxyNone_->setChecked(loadedProxy_.mode == ProxyMode::None);
  proxySystem_->setChecked(loadedProxy_.mode == ProxyMode::System);
  proxyServer_->setChecked(loadedProxy_.mode == ProxyMode::Server);
  proxyAddress_->setText(Utf8(loadedProxy_.server));
  proxyAddress_->setEnabled(loadedProxy_.mode == ProxyMode::Server);

  loadedTimeLimit_ = LoadTimeLimit(store_);
  timeLimit_->setValue(loadedTimeLimit_);

  // A local history object, only to read whether the history is switched on.
  SearchHistory history(store_);
  history.Load();
  loadedHistory_ = history.Enabled();
  history_->setChecked(loadedHistory_);

  // The stored path is in the local encoding; FromLocal gives the text shown.
  loadedPlayer_ = FromLocal(LocalView(ReadPlayerValue(store_)));
  playerPath_->setText(loadedPlayer_);
}

void SettingsDialog::AppendRow(const SearchService& service) {
  const int row = table_->rowCount();
  table_->insertRow(row);
  // The dialog asks every row for a name; one without shows its address in its place.
  auto* name = new QTableWidgetItem(Utf8(service.name.empty() ? ShownName(service) : service.name));
  name->setData(kPasswordRole, Utf8(service.password));
  table_->setItem(row, kNameColumn, name);
  table_->setItem(row, kAddressColumn, new QTableWidgetItem(Utf8(service.address)));
  table_->setItem(row, kUserColumn, new QTableWidgetItem(Utf8(service.user)));
  auto* enabled = new QTableWidgetItem;
  // Checkable but not editable: the cell holds only the check mark.
  enabled->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  enabled->setCheckState(service.enabled ? Qt::Checked : Qt::Unchecked);
  enabled->setToolTip(tr("启用"));
  table_->setItem(row, kEnabledColumn, enabled);
}

// Reads the table back in row order. Name, address and account are trimmed, the password is not; a
// missing cell gives an empty string, and a missing check cell counts as off.
std::vector<SearchService> SettingsDialog::Services() const {
  std::vector<SearchService> services;
  for (int row = 0; row < table_->rowCount(); ++row) {
    const auto text = [&](int column) {
      const QTableWidgetItem* item = table_->item(row, column);
      return item ? item->text().trimmed().toStdString() : std::string();
    };
    const QTableWidgetItem* name = table_->item(row, kNameColumn);
    const QTableWidgetItem* enabled = table_->item(row, kEnabledColumn);
    services.push_back(SearchService{
        .name = text(kNameColumn),
        .address = text(kAddressColumn),
        .user = text(kUserColumn),
        .password = name ? name->data(kPasswordRole).toString().toStdString() : std::string(),
        .enabled = enabled && enabled->checkState() == Qt::Checked,
    });
  }
  return services;
}

void SettingsDialog::AddService() {
  // A new service starts empty and switched on; accept() refuses it until it has a name and an
  // address.
  AppendRow(SearchService{.name = {}, .address = {}, .user = {}, .password = {}, .enabled = true});
  const int row = table_->rowCount() - 1;
  table_->setCurrentCell(row, kNameColumn);
  // The name is opened for typing only when the table is on screen.
  if (table_->isVisible()) table_->editItem(table_->item(row, kNameColumn));
}

void SettingsDialog::RemoveService() {
  const int row = table_->currentRow();
  if (row < 0) return;
  table_->removeRow(row);
  // The row that moved into the removed row's place becomes current, or the new last row: removing
  // index 3 of 4 rows leaves index 2 current.
  if (table_->rowCount() > 0) table_->setCurrentCell(std::min(row, table_->rowCount() - 1), 0);
  CurrentRowChanged();
}

// takeItem detaches each item without deleting it, so both can be put back crossed; the password
// goes along on the name item.
void SettingsDialog::SwapRows(int a, int b) {
  for (int column = 0; column < table_->columnCount(); ++column) {
    QTableWidgetItem* first = table_->takeItem(a, column);
    QTableWidgetItem* second = table_->takeItem(b, column);
    table_->setItem(a, column, second);
    table_->setItem(b, column, first);
  }
}

void SettingsDialog::MoveServiceUp() {
  const int row = table_->currentRow();
  if (row < 1) return;
  SwapRows(row, row - 1);
  // Keeps the column the user was in; a current column of -1 becomes 0.
  table_->setCurrentCell(row - 1, std::max(table_->currentColumn(), 0));
}

void SettingsDialog::MoveServiceDown() {
  const int row = table_->currentRow();
  if (row < 0 || row + 1 >= table_->rowCount()) return;
  SwapRows(row, row + 1);
  table_->setCurrentCell(row + 1, std::max(table_->currentColumn(), 0));
}

// Recomputes every row-dependent control from the current row; an index of -1 or past the end
// counts as no row.
void SettingsDialog::CurrentRowChanged() {
  const int row = table_->currentRow();
  const bool any = row >= 0 && row < table_->rowCount();
  remove_->setEnabled(any);
  up_->setEnabled(any && row > 0);
  down_->setEnabled(any && row + 1 < table_->rowCount());
  // No second test while the job is still anything but Idle.
  test_->setEnabled(any && !(testJob_ && testJob_->state() != SearchState::Idle));
  password_->setEnabled(any);
  const QTableWidgetItem* name = any ? table_->item(row, kNameColumn) : nullptr;
  password_->setText(name ? name->data(kPasswordRole).toString() : QString());
}

// "系统代理" is also the answer when no button is checked. The server's address is trimmed here and
// checked only in accept().
ProxySetting SettingsDialog::ChosenProxy() const {
  if (proxyNone_->isChecked()) return {.mode = ProxyMode::None, .server = {}};
  if (proxyServer_->isChecked()) {
    return {.mode = ProxyMode::Server, .server = proxyAddress_->text().trimmed().toStdString()};
  }
  return {.mode = ProxyMode::System, .server = {}};
}

void SettingsDialog::TestService() {
  const int row = table_->currentRow();
  if (row < 0) return;
  // Only the address and the account matter to a test: the row is checked on its own.
  std::vector<SearchService> alone{Services()[static_cast<std::size_t>(row)]};
  // The name shown in messages is taken before the replacement.
  const QString shown = Utf8(ShownName(alone.front()));
  alone.front().name = "test";
  if (const auto problem = ServiceProblemAt(alone, 0)) {
    testResult_->setText(RowProblemText(row, *problem));
    testResult_->show();
    emit testFinished();
    return;
  }

  // Made on the first test and reused by every later one.
  if (!testSession_) testSession_ = std::make_unique<HttpSession>();
  if (!testJob_) testJob_ = std::make_unique<SearchJob>(*testSession_);
  SearchRequest request;
  // A test goes the way the searches will: through the proxy chosen here.
  UseProxy(ChosenProxy(), request);
  request.address = Utf8ToLocalText(Utf8View(ServiceUrl(alone.front())));
  request.user = Utf8Text(alone.front().user);
  request.password = Utf8Text(alone.front().password);
  request.timeLimit = std::chrono::seconds(timeLimit_->value());
  SearchJob::Events events;
  // Runs off the dialog's thread; the queued call moves the outcome, copied, to the dialog's
  // thread, and it is dropped when the dialog is gone before it runs.
  events.serviceEnded = [this, shown](std::size_t, const SearchOutcome& outcome) {
    QMetaObject::invokeMethod(
        this, [this, shown, outcome] { ShowTestOutcome(shown, outcome); }, Qt::QueuedConnection);
  };
  // The last test's thread may still be returning from its outcome.
  if (testJob_->state() != SearchState::Idle) testJob_->Wait();
  // When the job does not start, the button stays enabled and no message is shown.
  if (!testJob_->Start({std::move(request)}, std::move(events))) return;
  // Enabled again by ShowTestOutcome.
  test_->setEnabled(false);
  testResult_->setText(tr("正在测试 %1 …").arg(shown));
  testResult_->show();
}

void SettingsDialog::ShowTestOutcome(const QString& shown, const SearchOutcome& outcome) {
  if (outcome.ok()) {
    testResult_->setText(tr("%1：已应答，收到 %2 条资源").arg(shown).arg(outcome.rows));
  } else {
    const QString message = SearchFailureWords::Message(outcome);
    //: A service, and how its test ended.
    testResult_->setText(tr("%1：%2").arg(shown, message.isEmpty() ? tr("测试已中止") : message));
  }
  // CurrentRowChanged may still see the job as busy, since the outcome is posted before its thread
  // returns; the next line enables Test on the row alone.
  CurrentRowChanged();
  test_->setEnabled(table_->currentRow() >= 0);
  emit testFinished();
}

void SettingsDialog::ChoosePlayer() {
  FileDialogSettings settings = PlayerProgramDialog();
  const QString current = playerPath_->text().trimmed();
  // Only a path starting with '/' supplies the folder the file dialog opens in; anything else
  // leaves the settings' own.
  if (current.startsWith(QLatin1Char('/'))) {
    settings.initialDirectory = QFileInfo(current).absolutePath();
  }
  const QString chosen = FileDialog::instance()->Show(this, settings);
  // An empty result means the file dialog was cancelled; the field keeps its text.
  if (!chosen.isEmpty()) playerPath_->setText(chosen);
}

// Nothing is cleared yet: Cancel leaves the history as it was, OK clears it in Write.
void SettingsDialog::ClearHistory() {
  clearHistoryOnOk_ = true;
  clearHistory_->setEnabled(false);
  historyNote_->show();
}

void SettingsDialog::ClearMarks() {
  for (int row = 0; row < table_->rowCount(); ++row) {
    for (int column = 0; column < table_->columnCount(); ++column) {
      if (QTableWidgetItem* item = table_->item(row, column)) {
        item->setData(Qt::BackgroundRole, QVariant());
        // The check column gets back the tooltip AppendRow gave it.
        item->setToolTip(column == kEnabledColumn ? tr("启用") : QString());
      }
    }
  }
  for (QLabel* label : {serviceProblem_, proxyProblem_, saveProblem_}) {
    label->clear();
    label->hide();
  }
}

// The first wrong service row stops the check, then the proxy server's address; only then is
// anything written. Each return leaves the dialog open with the problem shown.
void SettingsDialog::accept() {
  ClearMarks();
  const std::vector<SearchService> services = Services();
  for (std::size_t index = 0; index < services.size(); ++index) {
    const auto problem = ServiceProblemAt(services, index);
    if (!problem) continue;
    const int row = static_cast<int>(index);
    const int column = problem->field == ServiceField::Name      ? kNameColumn
                       : problem->field == ServiceField::Address ? kAddressColumn
                                                                 : kUserColumn;
    const QString text = RowProblemText(row, *problem);
    if (QTableWidgetItem* item = table_->item(row, column)) {
      const QSignalBlocker marking(table_);  // marking is no edit
      item->setBackground(kMarked);
      item->setToolTip(text);
    }
    table_->setCurrentCell(row, column);
    // The row's highlight would hide the mark; the cell keeps the focus frame.
    table_->clearSelection();
    table_->setFocus();
    serviceProblem_->setText(text);
    serviceProblem_->show();
    return;
  }
  const ProxySetting proxy = ChosenProxy();
  // The address is checked only when a proxy server is chosen; with the other two modes whatever
  // is in the field is saved unchecked.
  if (proxy.mode == ProxyMode::Server) {
    if (const auto problem = ProxyServerProblem(proxy.server)) {
      proxyProblem_->setText(ProblemText(*problem));
      proxyProblem_->show();
      proxyAddress_->setFocus();
      return;
    }
  }
  // A failed save keeps the dialog open and names the settings file.
  if (!Write()) {
    saveProblem_->setText(
        tr("设置文件无法写入：%1").arg(QString::fromStdString(store_.Path().string())));
    saveProblem_->show();
    return;
  }
  QDialog::accept();
}

bool SettingsDialog::Write() {
  // Each change is one rewrite of the file under its lock; what did not change is not
  // written, so that another instance's values written meanwhile stay.
  bool written = true;
  const std::vector<SearchService> services = Services();
  if (services != loadedServices_ && !SaveServices(store_, services)) written = false;
  const ProxySetting proxy = ChosenProxy();
  if (proxy != loadedProxy_ && !SaveProxySetting(store_, proxy)) written = false;
  if (timeLimit_->value() != loadedTimeLimit_ && !SaveTimeLimit(store_, timeLimit_->value())) {
    written = false;
  }
  if (history_->isChecked() != loadedHistory_ &&
      !store_.WriteValue(SearchHistory::kSettingsKey, SearchHistory::kSwitchName,
                         LocalView(history_->isChecked() ? "1" : "0"))) {
    written = false;
  }
  // Runs after the switch is written, so a history that was just switched off is still cleared.
  if (clearHistoryOnOk_) {
    SearchHistory history(store_);
    if (!history.Clear()) written = false;
  }
  const QString player = playerPath_->text().trimmed();
  // The trimmed path is compared with the path as Load read it.
  if (player != loadedPlayer_ && !WritePlayerValue(store_, ToLocal(player))) {
    written = false;
  }
  // The loaded* values stay as they were, so the next OK tries every changed value again, those
  // already written included.
  if (!written) {
    qCWarning(lcSettings) << "the settings could not all be written to"
                          << QString::fromStdString(store_.Path().string());
    return false;
  }
  // Written: a second OK writes only what changes after this one.
  loadedServices_ = services;
  loadedProxy_ = proxy;
  loadedTimeLimit_ = timeLimit_->value();
  loadedHistory_ = history_->isChecked();
  loadedPlayer_ = player;
  // A second OK does not clear the history again.
  clearHistoryOnOk_ = false;
  return true;
}

}  // namespace xyx
