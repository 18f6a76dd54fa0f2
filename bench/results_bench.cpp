// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The result list's long operations on a real window holding 1,000,000 rows of a search:
// sorting by size and by name (pinyin collation), a locate that scans every row without a
// match, and the export of every address. Each figure is the best of three; the sorts are
// compared with `LC_ALL=C sort` of the same keys, the locate with `grep -c -i -E` of the same
// pattern over the same cells, in the same run. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/results/player_locator.h"
#include "core/search/result_text.h"
#include "core/web/http_session.h"
#include "gui/app/controls.h"
#include "gui/app/main_window.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/local_text_qt.h"
#include "gui/platform/message_box.h"
#include "gui/results/result_filter.h"
#include "gui/results/result_list_controller.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"

namespace {

constexpr int kRows = 1'000'000;
constexpr int kRuns = 3;

const char* const kWords[] = {
    "星际", "穿越", "大话",   "西游",      "无间",   "道",      "霸王",       "别姬",     "功夫",
    "英雄", "少林", "足球",   "唐人街",    "探案",   "流浪",    "地球",       "让子弹飞", "活着",
    "城南", "旧事", "Matrix", "Inception", "Avatar", "Titanic", "Metropolis", "Nosferatu"};
const char* const kTags[] = {"HD", "hd", "BD", "1080P", "TC", "DVD", "国语", "粤语", "中字"};
const char* const kActors[] = {"周星驰", "刘德华", "梁朝伟",        "巩俐",       "章子怡",
                               "张曼玉", "Keanu",  "Brigitte Helm", "Max Schreck"};

// The rows as a search reads them: records of local text.
struct Row {
  xyx::ResourceRecord record;
  QString name;
  QString actor;
};

std::vector<Row> MakeRows() {
  std::mt19937_64 rng(20261211);
  std::vector<Row> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    QString name = QString::fromUtf8(kWords[rng() % std::size(kWords)]);
    // A random Han character or two, so that names do not repeat.
    for (int c = 0; c < 2; ++c) name += QChar(static_cast<char16_t>(0x4E00 + rng() % 0x51A6));
    name += QString::fromUtf8(kWords[rng() % std::size(kWords)]);
    name += QStringLiteral(" ") + QString::fromUtf8(kTags[rng() % std::size(kTags)]);
    if (rng() % 2 == 0) name += QStringLiteral(" %1").arg(1980 + rng() % 45);
    // Sizes from bytes to tens of gigabytes, evenly over the orders of magnitude.
    const auto size =
        static_cast<std::int64_t>(std::pow(10.0, static_cast<double>(rng() % 1100) / 100.0));
    const QString hash = QString::number(rng(), 16).toUpper();
    const QString actor = QString::fromUtf8(kActors[rng() % std::size(kActors)]);
    Row row{{}, name, actor};
    row.record.size = xyx::LocalText(std::to_string(size));
    row.record.hash = xyx::LocalText(hash.toStdString());
    row.record.actor = xyx::ToLocal(actor);
    row.record.name = xyx::ToLocal(name);
    rows.push_back(std::move(row));
  }
  return rows;
}

double BestOf(const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    prepare();
    QElapsedTimer timer;
    timer.start();
    work();
    best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e9);
  }
  return best;
}

// Wall time of `LC_ALL=C sort <args> file`, best of three.
double SortCommand(const QStringList& args, const QString& file) {
  return BestOf([] {},
                [&] {
                  QProcess sort;
                  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
                  sort.setProcessEnvironment(env);
                  sort.start(QStringLiteral("sort"), QStringList(args)
                                                         << QStringLiteral("-o")
                                                         << QStringLiteral("/dev/null") << file);
                  sort.waitForFinished(-1);
                });
}

// Wall time of `grep -c -i -E pattern file` in UTF-8, best of three; its count in `lines`.
double GrepCommand(const QString& pattern, const QString& file, QByteArray& lines) {
  return BestOf([] {},
                [&] {
                  QProcess grep;
                  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
                  grep.setProcessEnvironment(env);
                  grep.start(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-i"),
                                                      QStringLiteral("-E"), pattern, file});
                  grep.waitForFinished(-1);
                  lines = grep.readAllStandardOutput().trimmed();
                });
}

bool WriteLines(const std::vector<Row>& rows, const QString& path,
                const std::function<void(const Row&, QByteArray&)>& lines) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray all;
  for (const auto& row : rows) lines(row, all);
  return file.write(all) == all.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  xyx::HttpSession session;
  xyx::PlayerLocator locator;
  xyx::MainWindow window(session, locator);
  window.show();
  auto* list = window.findChild<xyx::ResultListView*>(QStringLiteral("列表框"));
  xyx::ResultListModel& model = *qobject_cast<xyx::ResultListModel*>(list->model());
  xyx::ResultListController& results = *window.resultListController();

  const std::vector<Row> rows = MakeRows();
  auto refill = [&] {
    model.Clear();
    model.Reserve(rows.size());
    for (const Row& row : rows) model.AddRecord(row.record);
    model.CommitRecords();
    QCoreApplication::processEvents();
  };

  const QString sizes = dir.filePath(QStringLiteral("sizes"));
  const QString names = dir.filePath(QStringLiteral("names"));
  const QString cells = dir.filePath(QStringLiteral("cells"));
  WriteLines(rows, sizes, [](const Row& r, QByteArray& out) {
    out += QByteArray::fromStdString(r.record.size.str()) + '\n';
  });
  WriteLines(rows, names, [](const Row& r, QByteArray& out) { out += r.name.toUtf8() + '\n'; });
  // What the locate tests: the name and the actor of every row.
  WriteLines(rows, cells, [](const Row& r, QByteArray& out) {
    out += r.name.toUtf8() + '\n' + r.actor.toUtf8() + '\n';
  });

  // Each sort starts from the generated (unsorted) order.
  const double bySize = BestOf(refill, [&] { results.ColumnHeaderClicked(1); });
  bool sizeOrdered = true;
  for (int row = 1; row < model.rowCount(); ++row) {
    const std::int64_t before = model.RowValue(row - 1);
    const std::int64_t value = model.RowValue(row);
    if (results.sortAscendingNext() == 1 ? before < value : before > value) sizeOrdered = false;
  }
  const double sortN = SortCommand({QStringLiteral("-n")}, sizes);
  const double byName = BestOf(refill, [&] { results.ColumnHeaderClicked(0); });
  const double sortC = SortCommand({}, names);

  refill();
  const QString missing = QStringLiteral("没有这样的名字");
  window.findChild<xyx::SearchEdit*>(QStringLiteral("编辑框搜索"))->setText(missing);
  list->SetCurrentRow(-1);
  const double locate = BestOf([] {}, [&] { results.LocateInResults(); });
  const bool notFound = list->CurrentRow() == -1;
  QByteArray grepCount;
  const double grep = GrepCommand(missing, cells, grepCount);

  // The filter, one keystroke at a time: the longest of them, and grep on the last pattern.
  refill();
  window.resultFilter()->Open();
  auto* filterText = window.findChild<QLineEdit*>(QStringLiteral("过滤框"));
  double slowestKey = 0;
  int shown = 0;
  for (const QString& typed :
       {QStringLiteral("英"), QStringLiteral("英雄"), QStringLiteral("英雄*"),
        QStringLiteral("英雄*h"), QStringLiteral("英雄*hd")}) {
    slowestKey = std::max(slowestKey, BestOf([&] { filterText->setText(QString()); },
                                             [&] { filterText->setText(typed); }));
    shown = model.rowCount();
  }
  QByteArray filterCount;
  const double grepFilter = GrepCommand(QStringLiteral("英雄.*hd"), cells, filterCount);
  window.resultFilter()->Close();

  const QString target = dir.filePath(QStringLiteral("list.txt"));
  const double exported = BestOf(
      [&] {
        xyx::FileDialog::instance()->setNextFileName(target);
        xyx::MessageBox::setNextAnswer(QMessageBox::Ok);
      },
      [&] { results.ExportAddressList(); });
  const bool exportOk = xyx::MessageBox::lastShown().text == QStringLiteral("导出成功！");

  std::printf("rows: %d\n", kRows);
  std::printf("sort by size (value keys):      %.3f s%s\n", bySize,
              sizeOrdered ? "" : "  WRONG ORDER");
  std::printf("  LC_ALL=C sort -n of the sizes: %.3f s  ratio %.2f\n", sortN, bySize / sortN);
  std::printf("sort by name (pinyin):          %.3f s\n", byName);
  std::printf("  LC_ALL=C sort of the names:    %.3f s  ratio %.2f\n", sortC, byName / sortC);
  std::printf("locate, no match, all rows:     %.3f s%s\n", locate,
              notFound ? "" : "  FOUND A ROW");
  std::printf("  grep -c -i -E over the %d cells: %.3f s  ratio %.2f (grep counted %s)\n",
              2 * kRows, grep, locate / grep, grepCount.constData());
  std::printf("filter, slowest of five keystrokes: %.3f s (%d rows shown)\n", slowestKey, shown);
  std::printf("  grep -c -i -E '英雄.*hd' over the %d cells: %.3f s  ratio %.2f (%s lines)\n",
              2 * kRows, grepFilter, slowestKey / grepFilter, filterCount.constData());
  std::printf("export of all addresses:        %.3f s  (%lld bytes)%s\n", exported,
              static_cast<long long>(QFile(target).size()), exportOk ? "" : "  FAILED");
  return sizeOrdered && notFound && exportOk ? 0 : 1;
}
