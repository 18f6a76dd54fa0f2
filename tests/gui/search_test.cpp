// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The search command end to end: the real window against the reference service started as a
// process, and against a local server that answers slowly, for the timing cases.

#include <httplib.h>
#include <sys/resource.h>

#include <qpa/qwindowsysteminterface.h>

#include <QAccessible>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "core/results/player_locator.h"
#include "core/search/protocol.h"
#include "core/web/http_session.h"
#include "gui/app/controls.h"
#include "gui/app/main_window.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"
#include "gui/search/search_controller.h"
#include "support/service_process.h"
#include "support/test_servers.h"
#include "window_fixture.h"
#include "window_test_main.h"

namespace xyx {

namespace {

const QString kIdle = QStringLiteral("搜  索 >>");

QString FoundTitle(int n) {
  return QStringLiteral("资源 >> 已找到 %1 条快播资源(双击自动播放)").arg(n);
}

// A local server that answers every search with `reply` after `delayMs`, keeping the bodies it
// was sent.
class SlowServer {
 public:
  SlowServer(std::string reply, int delayMs) : reply_(std::move(reply)), delayMs_(delayMs) {
    server_.Post(std::string(kServicePath),
                 [this](const httplib::Request& req, httplib::Response& res) {
                   {
                     std::lock_guard lock(mutex_);
                     bodies_.push_back(req.body);
                   }
                   for (int waited = 0; waited < delayMs_ && !stopping_; waited += 10) {
                     std::this_thread::sleep_for(std::chrono::milliseconds(10));
                   }
                   res.set_content(reply_, "text/xml; charset=utf-8");
                 });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~SlowServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  LocalText Address() const {
    return ServiceAddress(LocalView("127.0.0.1:" + std::to_string(port_)));
  }
  std::vector<std::string> Bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }

 private:
  httplib::Server server_;
  std::string reply_;
  int delayMs_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> bodies_;
};

// A reply of `total` rows whose head and first `first` rows go out at once; the rest follows
// when the test releases it, or, for a reply cut short, the connection closes instead.
class HeldReply {
 public:
  enum class Then { WaitForRelease, Close };
  HeldReply(int total, int first, Then then)
      : server_([this, total, first, then](const test::RawServer::Connection& c,
                                           const std::string&) {
          std::string rows[2];
          for (int i = 0; i < total; ++i) {
            rows[i < first ? 0 : 1] += std::to_string(1000 + i) + "|H" + std::to_string(i) +
                                       "|actor|0|film " + std::to_string(total - i) + "\n";
          }
          const std::string head =
              "<?xml version=\"1.0\"?><Envelope><return xsi:type=\"xsd:string\">";
          const std::string tail = "</return></Envelope>";
          c.Write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                  std::to_string(head.size() + rows[0].size() + rows[1].size() + tail.size()) +
                  "\r\n\r\n" + head + rows[0]);
          if (then == Then::Close) return;
          while (!released_) {
            if (!c.Sleep(10)) return;
          }
          c.Write(rows[1] + tail);
          c.WaitForClose();
        }) {}
  void Release() { released_ = true; }
  LocalText Address() const {
    return ServiceAddress(LocalView("127.0.0.1:" + std::to_string(server_.port())));
  }

 private:
  std::atomic<bool> released_{false};
  test::RawServer server_;
};

std::string Reply(int lines) {
  std::string body = "<?xml version=\"1.0\"?><Envelope><return xsi:type=\"xsd:string\">";
  for (int i = 0; i < lines; ++i) {
    body += std::to_string(1000 + i) + "|H" + std::to_string(i) + "|actor|0|film " +
            std::to_string(i) + "\n";
  }
  return body + "</return></Envelope>";
}

// The process's peak resident memory and its address space now, from /proc/self/status.
QByteArray MemoryFigures() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return {};
  QByteArray figures;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM") || line.startsWith("VmPeak")) figures += line.simplified() + " ";
  }
  return figures;
}

}  // namespace

class SearchTest : public QObject, private WindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void searchFillsRowsFromTheService();
  void secondClickStopsALongSearch();
  void clickDuringTheRequestStopsIt();
  void rowsAreListedAsTheyArrive();
  void aReplyCutShortKeepsWhatArrived();
  void severalServicesListEachResourceOnce();
  void resourcesArrivingFromTwoServicesAtOnceAreListedOnce();
  void failedSearchEmptiesTheListAndReportsZero();
  void hintTextIsSentAsTheKeyword();
  void closingTheWindowDuringTheRequestEndsTheSearch();
  void blankLineReplyFitsInMemory();
  void aMillionRowsAreAllListed();

 private:
  void StartService(const QByteArray& catalogue);
  void PointAt(const LocalText& address);
  // Searches for `keyword` as the user does and lets the window run until the search ends.
  void Search(const QString& keyword);
  // Starts a search and returns at once.
  void StartSearch(const QString& keyword);
  static QString SpokenName(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
  }

  test::ServiceProcess service_;
};

void SearchTest::init() {
  OpenWindow();
}

void SearchTest::cleanup() {
  window_.reset();  // its search ends before the service does
  service_.Stop();
  CloseWindow();
}

void SearchTest::StartService(const QByteArray& catalogue) {
  const std::string tsv = dir_->filePath(QStringLiteral("catalogue.tsv")).toStdString();
  QVERIFY(test::WriteFile(tsv, catalogue.toStdString()));
  QVERIFY2(service_.Start({"--import", tsv, "--limit", "100000"}), service_.stderrText().c_str());
  PointAt(ServiceAddress(LocalView(service_.host())));
}

void SearchTest::PointAt(const LocalText& address) {
  // The window's own search, pointed at the test's service.
  SearchController* search = window_->searchController();
  QVERIFY(search);
  search->SetServiceAddress(address);
}

void SearchTest::StartSearch(const QString& keyword) {
  SearchEdit* edit = Edit();
  edit->setFocus();
  edit->setText(keyword);
  QTest::mouseClick(Button(), Qt::LeftButton);
}

void SearchTest::Search(const QString& keyword) {
  StartSearch(keyword);
  QVERIFY(SearchEnds());
}

void SearchTest::searchFillsRowsFromTheService() {
  StartService(
      "734003200\tHASH1\t刘德华\t无间道 Infernal Affairs HD\t0\n"
      "4700000000\tHASH2\t梁朝伟\t无间道 & friends | BD\t1\n"
      "1023\tHASH3\tNobody\t无间道 trailer\t2\n"
      "1024\tHASH4\tSomeone\tanother film\t3\n");
  auto* model = Model();
  // Rows of an earlier search are gone.
  model->AppendRow(ResultRow{{"old", "1 B", "x", "qvod://"}, 0, 1});
  Search(QStringLiteral("无间道"));
  QCOMPARE(model->ColumnTitle(0), FoundTitle(3));
  QCOMPARE(Button()->text(), kIdle);
  QCOMPARE(model->rowCount(), 3);
  struct Want {
    QString name, size, actor, address;
    qint64 value;
  };
  const Want want[] = {
      {"无间道 Infernal Affairs HD", "700 MB", "刘德华",
       "qvod://734003200|HASH1|无间道 Infernal Affairs HD|", 734003200},
      {"无间道 & friends | BD", "4.38 GB", "梁朝伟",
       "qvod://4700000000|HASH2|无间道 & friends | BD|", 4700000000},
      {"无间道 trailer", "1023 B", "Nobody", "qvod://1023|HASH3|无间道 trailer|", 1023},
  };
  for (int row = 0; row < 3; ++row) {
    QCOMPARE(model->CellText(row, 0), want[row].name);
    QCOMPARE(model->CellText(row, 1), want[row].size);
    QCOMPARE(model->CellText(row, 2), want[row].actor);
    QCOMPARE(model->CellText(row, 3), want[row].address);
    QCOMPARE(model->RowValue(row), want[row].value);
  }
}

void SearchTest::secondClickStopsALongSearch() {
  // The service sends 100 of 50,000 rows and holds the rest back: the stop comes while the
  // reply is under way, however fast the build.
  HeldReply reply(50000, 100, HeldReply::Then::WaitForRelease);
  PointAt(reply.Address());
  auto* model = Model();
  auto* button = Button();
  StartSearch(QStringLiteral("film"));
  QTRY_COMPARE(model->rowCount(), 100);
  // What a screen reader says of the button is its caption, through the search.
  QCOMPARE(SpokenName(button), QStringLiteral("停止搜索"));
  QTest::mouseClick(button, Qt::LeftButton);
  QCOMPARE(button->text(), QStringLiteral("停止中.."));
  QCOMPARE(SpokenName(button), QStringLiteral("停止中.."));
  QVERIFY(SearchEnds());
  QCOMPARE(SpokenName(button), kIdle);
  QCOMPARE(model->rowCount(), 100);
  QCOMPARE(model->ColumnTitle(0), FoundTitle(100));
  QCOMPARE(model->CellText(99, 0), QStringLiteral("film 49901"));
  // A stop is no failure: the status line does not say so.
  QVERIFY(!window_->StatusText().startsWith(QStringLiteral("搜索失败")));
}

void SearchTest::clickDuringTheRequestStopsIt() {
  SlowServer server(Reply(500), 10000);
  PointAt(server.Address());
  auto* button = Button();
  StartSearch(QStringLiteral("film"));
  // A click while the request waits stops the search at once; nothing is held back for later.
  QTest::qWait(150);
  QCOMPARE(button->text(), QStringLiteral("停止搜索"));
  QElapsedTimer sinceClick;
  sinceClick.start();
  QTest::mouseClick(button, Qt::LeftButton);
  QVERIFY(SearchEnds());
  QVERIFY2(sinceClick.elapsed() < 2000, "the stop waited for the reply");
  QCOMPARE(Model()->rowCount(), 0);
  QCOMPARE(Model()->ColumnTitle(0), FoundTitle(0));
}

void SearchTest::rowsAreListedAsTheyArrive() {
  HeldReply reply(300, 100, HeldReply::Then::WaitForRelease);
  PointAt(reply.Address());
  auto* model = Model();
  StartSearch(QStringLiteral("film"));
  QTRY_COMPARE(model->rowCount(), 100);
  QCOMPARE(model->ColumnTitle(0), QStringLiteral("资源 >> 正在搜索中.."));
  QCOMPARE(Button()->text(), QStringLiteral("停止搜索"));
  // The rows listed so far can be sorted while more arrive ("film 300" down to "film 201"): an
  // ascending sort by name (the second click) reverses them. Rows that arrive later are
  // appended after them in the order they came; the next header click sorts them all.
  QHeaderView* header = window_->findChild<ResultListView*>(QStringLiteral("列表框"))->header();
  const QPoint nameTitle(header->sectionViewportPosition(0) + 5, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameTitle);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameTitle);
  QCOMPARE(model->CellText(0, 0), QStringLiteral("film 201"));
  QCOMPARE(model->CellText(99, 0), QStringLiteral("film 300"));
  reply.Release();
  QVERIFY(SearchEnds());
  QCOMPARE(model->rowCount(), 300);
  QCOMPARE(model->ColumnTitle(0), FoundTitle(300));
  QCOMPARE(model->CellText(0, 0), QStringLiteral("film 201"));
  QCOMPARE(model->CellText(100, 0), QStringLiteral("film 200"));
  QCOMPARE(model->CellText(299, 0), QStringLiteral("film 1"));
}

void SearchTest::aReplyCutShortKeepsWhatArrived() {
  HeldReply reply(10000, 100, HeldReply::Then::Close);
  PointAt(reply.Address());
  QSignalSpy failed(window_->searchController(), &SearchController::searchFailed);
  Search(QStringLiteral("film"));
  QCOMPARE(failed.count(), 1);
  QCOMPARE(failed.at(0).at(0).value<SearchFailure>(), SearchFailure::CutShort);
  QCOMPARE(Model()->rowCount(), 100);
  QCOMPARE(Model()->ColumnTitle(0), FoundTitle(100));
  QCOMPARE(
      window_->StatusText(),
      QStringLiteral("搜索失败：搜索服务的回复不完整，已列出收到的 100 条资源，列表可能不完整"));
}

void SearchTest::severalServicesListEachResourceOnce() {
  // 甲 answers at once, 乙 (with an account) after a second, 丙 is not there; 甲 and 乙 share
  // a resource.
  const auto reply = [](const std::string& lines) {
    return "<?xml version=\"1.0\"?><Envelope><return xsi:type=\"xsd:string\">" + lines +
           "</return></Envelope>";
  };
  SlowServer fast(reply("1|A|actor|0|shared\n2|B|actor|0|only 甲\n"), 0);
  SlowServer slow(reply("1|A|actor|0|shared\n3|C|actor|0|only 乙\n"), 1000);
  const int closed = test::ClosedPort();
  const LocalText closedAddress = ServiceAddress(LocalView("127.0.0.1:" + std::to_string(closed)));
  window_->searchController()->SetServices(
      {{QStringLiteral("甲"), fast.Address()},
       {QStringLiteral("乙"), slow.Address(), Utf8Text("张三"), Utf8Text("p&w")},
       {QStringLiteral("丙"), closedAddress}});
  auto* model = Model();
  auto* list = window_->findChild<ResultListView*>(QStringLiteral("列表框"));
  StartSearch(QStringLiteral("film"));
  // The fast service's rows show while the slow one has yet to answer.
  QTRY_COMPARE(model->rowCount(), 2);
  QCOMPARE(model->ColumnTitle(0), QStringLiteral("资源 >> 正在搜索中.."));
  QVERIFY(!list->isColumnHidden(ResultListModel::Sources));
  QVERIFY(SearchEnds());
  QCOMPARE(model->rowCount(), 3);
  QCOMPARE(model->ColumnTitle(0), FoundTitle(3));
  QCOMPARE(model->ColumnTitle(ResultListModel::Sources), QStringLiteral("来源"));
  QCOMPARE(model->CellText(0, ResultListModel::Name), QStringLiteral("shared"));
  QCOMPARE(model->CellText(0, ResultListModel::Sources), QStringLiteral("甲, 乙"));
  QCOMPARE(model->CellText(1, ResultListModel::Sources), QStringLiteral("甲"));
  QCOMPARE(model->CellText(2, ResultListModel::Sources), QStringLiteral("乙"));
  const QString host = QStringLiteral("127.0.0.1:%1").arg(closed);
  QCOMPARE(window_->StatusText(),
           QStringLiteral("3 个搜索服务中 2 个已应答；丙（%1）：无法连接搜索服务 %1（连接被拒绝）")
               .arg(host));
  // The account went to 乙 only, escaped, and to no one's status line.
  const auto bodies = slow.Bodies();
  QCOMPARE(bodies.size(), std::size_t{1});
  QVERIFY(bodies[0].find("<uName xsi:type=\"xsd:string\">张三</uName>") != std::string::npos);
  QVERIFY(bodies[0].find("<uPass xsi:type=\"xsd:string\">p&amp;w</uPass>") != std::string::npos);
  QVERIFY(fast.Bodies()[0].find("<uName xsi:type=\"xsd:string\"></uName>") != std::string::npos);
  QVERIFY(!window_->StatusText().contains(QStringLiteral("p&w")));

  // The sources sort like any column.
  model->sort(ResultListModel::Sources, Qt::DescendingOrder);
  QCOMPARE(model->CellText(0, ResultListModel::Sources), QStringLiteral("乙"));

  // One service again: the designed four columns, and no source named.
  PointAt(fast.Address());
  Search(QStringLiteral("film"));
  QCOMPARE(model->rowCount(), 2);
  QVERIFY(list->isColumnHidden(ResultListModel::Sources));
  QCOMPARE(model->CellText(0, ResultListModel::Sources), QString());
}

void SearchTest::resourcesArrivingFromTwoServicesAtOnceAreListedOnce() {
  // Both answer at once with the same 20,000 resources, each in its own order, and 500 of
  // their own: their pieces are merged on their own threads at the same time.
  constexpr int kShared = 20000;
  constexpr int kOwn = 500;
  const auto reply = [](const std::string& who, bool reversed) {
    std::string lines;
    for (int i = 0; i < kShared; ++i) {
      const int id = reversed ? kShared - 1 - i : i;
      lines += std::to_string(1000 + id) + "|H" + std::to_string(id) + "|actor|0|shared " +
               std::to_string(id) + "\n";
      if (i % (kShared / kOwn) == 0) {
        lines += "7|" + who + std::to_string(i) + "|actor|0|" + who + "\n";
      }
    }
    return "<?xml version=\"1.0\"?><Envelope><return xsi:type=\"xsd:string\">" + lines +
           "</return></Envelope>";
  };
  SlowServer first(reply("first", false), 0);
  SlowServer second(reply("second", true), 0);
  window_->searchController()->SetServices(
      {{QStringLiteral("甲"), first.Address()}, {QStringLiteral("乙"), second.Address()}});
  Search(QStringLiteral("film"));
  auto* model = Model();
  QCOMPARE(model->rowCount(), kShared + 2 * kOwn);
  QCOMPARE(model->ColumnTitle(0), FoundTitle(kShared + 2 * kOwn));
  QSet<QString> names;
  for (int row = 0; row < model->rowCount(); ++row) {
    const QString name = model->CellText(row, ResultListModel::Name);
    const QString sources = model->CellText(row, ResultListModel::Sources);
    names.insert(name);
    if (name == QStringLiteral("first")) {
      QCOMPARE(sources, QStringLiteral("甲"));
    } else if (name == QStringLiteral("second")) {
      QCOMPARE(sources, QStringLiteral("乙"));
    } else {
      QVERIFY2(sources == QStringLiteral("甲, 乙"), qPrintable(name + ": " + sources));
    }
  }
  QCOMPARE(names.size(), kShared + 2);
}

void SearchTest::failedSearchEmptiesTheListAndReportsZero() {
  auto* model = Model();
  model->AppendRow(ResultRow{{"old", "1 B", "x", "qvod://"}, 0, 1});
  const QString before = window_->StatusText();
  PointAt(ServiceAddress(LocalView("127.0.0.1:1")));
  // The window learns how the search failed, and the status bar says why.
  QSignalSpy failed(window_->searchController(), &SearchController::searchFailed);
  Search(QStringLiteral("anything"));
  QCOMPARE(failed.count(), 1);
  QCOMPARE(failed.at(0).at(0).value<SearchFailure>(), SearchFailure::Unreachable);
  QCOMPARE(model->rowCount(), 0);
  QCOMPARE(model->ColumnTitle(0), FoundTitle(0));
  QCOMPARE(Button()->text(), kIdle);
  QCOMPARE(window_->StatusText(),
           QStringLiteral("搜索失败：无法连接搜索服务 127.0.0.1:1（连接被拒绝）"));

  // A SOAP fault arrives with HTTP 500: the service's words, not the status.
  httplib::Server faulty;
  faulty.Post(std::string(kServicePath), [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content(
        "<SOAP-ENV:Envelope><SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
        "<faultstring>catalogue\nbusy</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body>"
        "</SOAP-ENV:Envelope>",
        "text/xml; charset=utf-8");
  });
  const int port = faulty.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { faulty.listen_after_bind(); });
  while (!faulty.is_running()) std::this_thread::yield();
  PointAt(ServiceAddress(LocalView("127.0.0.1:" + std::to_string(port))));
  Search(QStringLiteral("anything"));
  faulty.stop();
  thread.join();
  QCOMPARE(window_->StatusText(), QStringLiteral("搜索失败：搜索服务报错：catalogue busy"));
  QCOMPARE(model->ColumnTitle(0), FoundTitle(0));

  // A search that finds nothing is a success: the failure no longer stands.
  SlowServer empty(Reply(0), 0);
  PointAt(empty.Address());
  Search(QStringLiteral("anything"));
  QCOMPARE(failed.count(), 2);
  QCOMPARE(model->ColumnTitle(0), FoundTitle(0));
  QCOMPARE(window_->StatusText(), before);
}

void SearchTest::hintTextIsSentAsTheKeyword() {
  SlowServer server(Reply(2), 0);
  PointAt(server.Address());
  QVERIFY(Edit()->font().italic());  // the hint shows
  QTest::mouseClick(Button(), Qt::LeftButton);
  QVERIFY(SearchEnds());
  const auto bodies = server.Bodies();
  QCOMPARE(bodies.size(), std::size_t{1});
  QVERIFY(bodies[0].find("<SKeyWord xsi:type=\"xsd:string\">这里输入电影或演员名称</SKeyWord>") !=
          std::string::npos);
  QCOMPARE(Model()->rowCount(), 2);
}

void SearchTest::closingTheWindowDuringTheRequestEndsTheSearch() {
  SlowServer server(Reply(10), 10000);
  PointAt(server.Address());
  // The close comes from the window system (the title bar's close button), which holds it
  // among the user's input; it must not wait for the reply.
  StartSearch(QStringLiteral("film"));
  QTest::qWait(200);
  QElapsedTimer sinceClose;
  sinceClose.start();
  QWindowSystemInterface::handleCloseEvent(window_->windowHandle());
  QTRY_VERIFY(!window_->isVisible());
  QTRY_COMPARE(window_->searchController()->state(), SearchState::Idle);
  QVERIFY2(sinceClose.elapsed() < 5000, "the search waited for the reply");
  // The request was abandoned, not waited out: no response ever arrived.
  QCOMPARE(session_->GetStatus(), 0);
  // Nothing ran after the window was gone: no rows, no final title.
  QCOMPARE(Model()->rowCount(), 0);
  QCOMPARE(Model()->ColumnTitle(0), QStringLiteral("资源 >> 正在搜索中.."));
}

void SearchTest::blankLineReplyFitsInMemory() {
  // The search runs in a child of this test program with a limited address space: the limit
  // applies to the whole process.
  if (!qEnvironmentVariableIsSet("XYX_MEMORY_LIMITED_CHILD")) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XYX_MEMORY_LIMITED_CHILD"), QStringLiteral("1"));
    // AddressSanitizer reserves terabytes of address space; its own allocation limit stands in.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":max_allocation_size_mb=1024"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("blankLineReplyFitsInMemory")});
    QVERIFY(child.waitForFinished(180000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
    const qsizetype at = output.indexOf("memory:");
    if (at >= 0) qInfo().noquote() << "child" << output.mid(at, output.indexOf('\n', at) - at);
    return;
  }
  // 60 MiB of blank lines: not one row, so no room for rows either.
  std::string reply = "<?xml version=\"1.0\"?><Envelope><return xsi:type=\"xsd:string\">";
  reply.append(std::size_t{60} << 20, '\n');
  reply += "</return></Envelope>";
  SlowServer server(std::move(reply), 0);
  PointAt(server.Address());
#if !defined(__SANITIZE_ADDRESS__)
  // What the process has mapped now, and one GiB more: far more than the reply and its copies
  // need, far less than a row for every line.
  QFile status(QStringLiteral("/proc/self/status"));
  QVERIFY(status.open(QIODevice::ReadOnly));
  rlim_t mapped = 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmSize:"))
      mapped = line.mid(7).trimmed().split(' ').value(0).toULongLong();
  }
  QVERIFY(mapped > 0);
  const rlimit limit{mapped * 1024 + (rlim_t{1} << 30), RLIM_INFINITY};
  QCOMPARE(::setrlimit(RLIMIT_AS, &limit), 0);
#endif
  Search(QStringLiteral("film"));
  QCOMPARE(Model()->rowCount(), 0);
  QCOMPARE(Model()->ColumnTitle(0), FoundTitle(0));
  QCOMPARE(Button()->text(), kIdle);
  qInfo().noquote() << "memory:" << MemoryFigures();
}

void SearchTest::aMillionRowsAreAllListed() {
  constexpr int kLines = 1'000'000;
  SlowServer server(Reply(kLines), 0);
  PointAt(server.Address());
  Search(QStringLiteral("film"));
  ResultListModel* model = Model();
  QCOMPARE(model->rowCount(), kLines);
  QCOMPARE(model->ColumnTitle(0), FoundTitle(kLines));
  for (const int row : {0, kLines - 1}) {
    QCOMPARE(model->CellText(row, ResultListModel::Name), QStringLiteral("film %1").arg(row));
    QCOMPARE(model->CellText(row, ResultListModel::Actor), QStringLiteral("actor"));
    QCOMPARE(model->RowValue(row), 1000 + row);
    QCOMPARE(model->CellText(row, ResultListModel::Address),
             QStringLiteral("qvod://%1|H%2|film %2|").arg(1000 + row).arg(row));
  }
  QCOMPARE(model->CellText(kLines - 1, ResultListModel::Size), QStringLiteral("977.54 KB"));
}

}  // namespace xyx

XIYINGXIA_WINDOW_TEST_MAIN(xyx::SearchTest)
#include "search_test.moc"
