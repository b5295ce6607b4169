/*
 * Runs the window that reports a home's figures to the authority against a temporary program
 * directory and a local SOAP service, and checks both ends of the exchange. A test fills the
 * database and parameters first, starts the peer and tells it how to answer, then opens the
 * window, because the window takes its figures and account from the database when it is built.
 * After a button press, the message log shows what the user saw, the peer's files show what
 * arrived, and zuploadlog and sys_op_log show what was recorded. Refused input, failed exchanges
 * and answers other than 0 must leave both tables without an upload.
 */
#include "AdminTestUtil.h"
#include "WindowLooks.h"
#include "admin/BaseParameter.h"
#include "admin/SoapClient.h"
#include "admin/StatisticsUpload.h"
#include "core/Clock.h"
#include "core/Session.h"
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>

using namespace UploadStore;

namespace {
// One of the two box captions the tests tell apart; the other, 提示, is written out where it is
// expected.
const QString kTitle = QStringLiteral("养老院管理系统");

// The authority's statistics service, played by tests/admin/soap_peer.py
// (Python's spyne) on 127.0.0.1 at a free port, for the life of one test.
class SoapPeer
{
public:
    // Starts the script and blocks until it prints its port, so a test can call the service as
    // soon as the constructor returns. A failed start does not throw: m_port stays 0 and the
    // reason goes to the test output, which is why each test checks running() first. The extra
    // arguments go after the directory, as the TLS test needs.
    explicit SoapPeer(const QStringList &extra = {})
    {
        const QString script = qEnvironmentVariable("ARDVALE_SOURCE_DIR") + QStringLiteral("/tests/admin/soap_peer.py");
        // The script's error output goes straight to the test's own, so standard output carries
        // only what the loop below parses.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"), QStringList{script, QStringLiteral("--dir"), m_dir.path()} + extra);
        QElapsedTimer clock;
        clock.start();
        QByteArray line;
        // readLine() may return part of a line, so the pieces are joined until the newline
        // arrives. Stopping at the first piece could cut the port short. The loop also ends after
        // 20 seconds or when the process exits, for example when a Python module is missing.
        while (!line.endsWith('\n') && clock.elapsed() < 20000 && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(200);
            line += m_process.readLine();
        }
        // "PORT 40123" and its newline lose five characters and the trailing blank, which leaves
        // 40123.
        if (line.startsWith("PORT "))
            m_port = line.mid(5).trimmed().toInt();
        else
            qWarning("the SOAP peer did not start (is python3-spyne installed? scripts/setup.sh installs it): %s",
                     line.constData());
    }
    // The process is ended here, before the members go, so the temporary directory is removed only
    // after its user has stopped.
    ~SoapPeer() { stop(); }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Tells whether a port was announced, not whether the process is still alive: it stays true
    // after stop().
    bool running() const { return m_port > 0; }
    int port() const { return m_port; }
    QString wsdl(const QString &scheme = QStringLiteral("http")) const
    {
        return QStringLiteral("%1://127.0.0.1:%2/?wsdl").arg(scheme).arg(m_port);
    }
    // Replaces the whole control file, so settings from an earlier call do not carry over and each
    // call must name every key it relies on. It also works while the peer runs: the time-out test
    // turns the delay off between two uploads this way. The QVERIFY ends only this helper when it
    // fails, though the test is still marked as failed.
    void control(const QJsonObject &c)
    {
        QFile f(m_dir.filePath(QStringLiteral("control.json")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(c).toJson());
    }
    // Every call the service received, oldest first.
    // The envelopes of the calls received, as sent.
    QStringList envelopes() const
    {
        // One line is one envelope, so the size of the list is the number of calls. No file yet
        // means no call, and gives an empty list.
        QFile f(m_dir.filePath(QStringLiteral("envelopes.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Reads one JSON object per line. A missing file gives an empty list, so a test that expects
    // no call can simply compare the size with 0.
    QList<QJsonObject> received() const
    {
        QList<QJsonObject> out;
        QFile f(m_dir.filePath(QStringLiteral("received.jsonl")));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        return out;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

// An address where nothing listens.
QString deadAddress()
{
    // Listening without a port number lets the system pick a free one. Closing the socket again
    // leaves an address on this machine that refuses connections at once, so the tests for a
    // server that is down need not wait for a time-out.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    const quint16 port = s.serverPort();
    s.close();
    return QStringLiteral("http://127.0.0.1:%1/?wsdl").arg(port);
}

// Changes an existing parameter and never adds one: a misspelt name updates 0 rows and fails the
// comparison with 1. Call it before the window is built, since an open window keeps the account it
// has already read.
void setParameter(const char *name, const QString &value)
{
    QCOMPARE(DM.execute("update dict_sysparam set value=:v where name=:n", {{":v", value}, {":n", QString::fromLatin1(name)}}), 1);
}

// The default password holds characters that are markup in XML, and ]]>, which would end a CDATA
// section. Each test that takes the defaults and uploads therefore also sends a password that has
// to be escaped.
void setAccount(const QString &user = "ardvale", const QString &password = "k3y<&>]]>", const QString &number = "JG-0001")
{
    setParameter("username", user);
    setParameter("passwd", password);
    setParameter("number", number);
}

// A small home: beds, residents of every kind, staff of every category and
// state, and monthly fee standards (one total twice, so it groups).
void fillHome()
{
    // The three beds give the bed figure 3, and the tests that change it type another number to
    // tell the two apart.
    for (int i = 0; i < 3; ++i)
        DM.insert("insert into dict_bed(name,state) values(:n,'空闲')", {{":n", QString::number(i)}});
    struct R { QVariant state; int instate; int elderType; QVariant feeType; };
    // Only the first six rows, with instate 0 or 1, count. State 0 then gives 2 for zili_num,
    // state 1 gives 1 for banzili_num and state 2 gives 2 for notzili_num, while the row with no
    // state is in none of them. elder_type 0 gives 2 for wubao_num. fee_num is 2 as well, because
    // "自费 " with its trailing blank is not taken as 自费; trimming it would give 3.
    const QList<R> residents = {
        {0, 1, 0, "自费"}, {0, 0, 1, "自费"}, {1, 1, 1, "公费"}, {2, 1, 0, QVariant()}, {2, 0, 1, "自费 "},
        {QVariant(), 1, 1, QVariant()},              // current, self-care level not given
        {0, 2, 0, "自费"}, {1, 3, 0, "自费"}, {2, 4, 0, "自费"}, // moved out, transferred, deceased
    };
    for (const R &r : residents)
        DM.insert("insert into elder_base_info(oldername,state,instate,elder_type,fee_type) values('老人',:s,:i,:e,:f)",
                  {{":s", r.state}, {":i", r.instate}, {":e", r.elderType}, {":f", r.feeType}});
    // Pairs of category and state. Rows in state 2 are there to be left out: category 1 has three
    // rows, yet no staff figure expected by the tests is above 2. The expected staff figures add
    // up to 5 while six rows are in state 0 or 1, so one of those rows belongs to no figure.
    const QList<QPair<int, int>> staff = {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 2}, {3, 1}, {0, 0}, {0, 2}, {-1, 0}};
    for (const auto &[category, state] : staff)
        DM.insert("insert into emp_base_info(name,tend_flag,state) values('员工',:c,:s)", {{":c", category}, {":s", state}});
    // The order of these rows matters, because the ids follow it and one test keeps only the first
    // rows by id. The distinct totals in rising order are 1500, 1800, 2500, 3200, 4800 and 6000;
    // the first four fill the fees of wubao, zili, banzili and notzili in that order, and the rest
    // are not used.
    const QList<QPair<QString, int>> fees = {{"三级护理", 1800}, {"二级护理", 2500}, {"三级护理", 1800}, {"一级护理", 3200},
                                             {"特级护理", 4800}, {"二级护理", 1500}, {"特级护理", 6000}};
    for (const auto &[level, total] : fees)
        DM.insert("insert into fix_charge(tend_level,room_type,total_fee) values(:l,'双人间',:t)", {{":l", level}, {":t", total}});
}

TFclient *openUpload() { return openMenuDialog<TFclient>(QStringLiteral("上报数据")); }

// Walks the Figure values from 0 to FigureCount - 1, so the texts come in the order of the
// enumeration. The expected lists depend on that order, and a new or moved figure changes them.
QStringList figureTexts(TFclient *w)
{
    QStringList out;
    for (int f = 0; f < FigureCount; ++f)
        out << w->figure(Figure(f))->text();
    return out;
}

// Counts all rows of the table, not those of one day. That works because each test has its own
// program directory and so starts with none.
int uploadRows() { return DM.scalar("select count(*) from zuploadlog").toInt(); }
int uploadLogRows() { return DM.scalar("select count(*) from sys_op_log where op_menu='上报数据'").toInt(); }

// Presses a button as a click does: an error is shown, not thrown.
void press(QPushButton *b) { click([b] { b->click(); }); }

// No box, no log row and no recorded upload holds the password in the clear.
void verifyPasswordNowhere(const MessageLog &log, const QString &password)
{
    // Looks only at the boxes still in the log, so call it before clearing the log or the earlier
    // boxes go unchecked. The password must not be empty, because every text contains the empty
    // string.
    for (const Msg::Box &b : log.boxes)
        QVERIFY2(!b.text.contains(password), qPrintable(b.text));
    // instr() compares plain text, so a % or _ in the password is not a wildcard as it would be
    // with LIKE.
    QCOMPARE(DM.scalar("select count(*) from sys_op_log where instr(content,:p)>0", {{":p", password}}).toInt(), 0);
}
}

// Qt Test runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the test of the same name, and init() and cleanup() run around each row.
class TestUpload : public QObject
{
    Q_OBJECT
private slots:
    // The time-out is shared by the whole program and one test lowers it, so it is set again
    // before each test.
    void init() { SoapClient::setTimeoutMs(10000); }
    // Done here rather than at the end of the test that fixes the clock, because a failing check
    // returns from the test early and the fixed time would reach the tests after it.
    void cleanup() { Clock::setFixed({}); }

    void figuresComeFromTheHome_data()
    {
        // The number of fixture standards to keep. They are cut by id, which works because the ids
        // in a fresh table count up from 1 in the order of insertion.
        QTest::addColumn<int>("feeRows");
        QTest::addColumn<QStringList>("figures");
        // In the upload's order: areas and assets, beds, staff and residents, fees.
        QTest::newRow("seven standards, four used")
            << 7
            << QStringList{"8600", "12000", "3000000", "3", "2", "1", "2", "1", "2", "2", "1", "1",
                           "1800", "1800", "2500", "2500", "2", "3200", "3200", "1500", "1500"};
        // Four rows leave the totals 1800, 2500 and 3200, since 1800 occurs twice. The lowest goes
        // to wubao, the next two move up to zili and banzili, and nothing is left for notzili, so
        // its pair stays 0 rather than empty.
        QTest::newRow("three standards: 完全不能自理 stays 0")
            << 4 // the first four rows hold three pairs of level and total
            << QStringList{"8600", "12000", "3000000", "3", "2", "1", "2", "1", "2", "2", "1", "1",
                           "2500", "2500", "3200", "3200", "2", "0", "0", "1800", "1800"};
    }
    void figuresComeFromTheHome()
    {
        QFETCH(int, feeRows);
        QFETCH(QStringList, figures);
        TestProgramDir dir;
        MessageLog log;
        fillHome();
        // Keep the first feeRows standards of the fixture.
        DM.execute("delete from fix_charge where id>:n", {{":n", feeRows}});
        setAccount("ardvale", "secret", "JG-0001");
        TFclient *w = openUpload();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("信息上载"));
        QCOMPARE(figureTexts(w), figures);
        QCOMPARE(w->GroupBox1->title(), QStringLiteral("康乐养老院"));
        QCOMPARE(w->GroupBox2->title(), QStringLiteral("基本信息"));
        QCOMPARE(w->GroupBox3->title(), QStringLiteral("人员 人数"));
        QCOMPARE(w->GroupBox4->title(), QStringLiteral("收费（元）"));
        QCOMPARE(w->ed_username->text(), QStringLiteral("ardvale"));
        QCOMPARE(w->ed_password->echoMode(), QLineEdit::Password);
        // The password "secret" has six letters, so the field shows six asterisks and the text
        // itself is never displayed.
        QCOMPARE(w->ed_password->displayText(), QStringLiteral("******"));
        QCOMPARE(w->ed_number->text(), QStringLiteral("JG-0001"));
        QVERIFY(!w->ed_number->isEnabled());
        QCOMPARE(log.boxes.size(), 0);
    }

    // The window opens in the middle of the screen at its full size, the
    // first figure ready for a correction, every label and figure whole.
    void opensCentredWithTheFirstFigureReady()
    {
        TestProgramDir dir;
        fillHome();
        setAccount("ardvale", "secret", "JG-0001");
        TFclient *w = openUpload();
        QVERIFY(w);
        const QPoint off = w->frameGeometry().center() - w->screen()->availableGeometry().center();
        // Two pixels either way are allowed, since the centre of a rectangle is rounded to whole
        // pixels when its size is even.
        QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2, qPrintable(QStringLiteral("centre off by %1,%2").arg(off.x()).arg(off.y())));
        QVERIFY(w->height() >= w->sizeHint().height());
        // The fields carry the upload's keys as object names, which lets a test find a figure by
        // its key.
        QCOMPARE(w->focusWidget(), w->findChild<QLineEdit *>(QStringLiteral("building_area")));
        QCOMPARE(looks::cutTexts(w), QStringList());
    }

    void areasThatAreNoWholeNumberShowEmpty_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "12000" << "12000";
        QTest::newRow("blanks and sign") << " +300 " << "300";
        // Larger than a 32-bit integer can hold, so reading the value as one would lose it.
        QTest::newRow("beyond 32 bits") << "5000000000" << "5000000000";
        // Zero counts as not given and shows empty, unlike the counted figures, which show 0 for
        // an empty home.
        QTest::newRow("zero") << "0" << "";
        QTest::newRow("negative") << "-5" << "";
        QTest::newRow("decimal") << "12.5" << "";
        QTest::newRow("words") << "约一万" << "";
        QTest::newRow("full-width digits") << "１２" << "";
        QTest::newRow("empty") << "" << "";
    }
    void areasThatAreNoWholeNumberShowEmpty()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        TestProgramDir dir;
        MessageLog log;
        // One value goes into all three parameters, so a single data row checks that they follow
        // the same rule.
        for (const char *name : {"area", "building_area", "fixed_property"})
            setParameter(name, value);
        setParameter("company_name", "");
        TFclient *w = openUpload();
        QVERIFY(w);
        QCOMPARE(log.boxes.size(), 0);
        for (Figure f : {Area, BuildingArea, FixedProperty})
            QCOMPARE(w->figure(f)->text(), shown);
        QCOMPARE(w->GroupBox1->title(), QStringLiteral("暂无名称"));
    }

    void connectionTest_data()
    {
        QTest::addColumn<QString>("kind"); // where the address points
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        // Whether a call reaches the service. Without a readable WSDL document the window must
        // stop before it calls the operation, even though the peer is running.
        QTest::addColumn<bool>("called");
        QTest::newRow("works") << "ok" << "test success" << "能够连接，可以使用!" << true;
        QTest::newRow("other answer") << "ok" << "test failed" << "无法连接，不可使用!" << true;
        QTest::newRow("no WSDL document") << "missing" << "" << "连接失败!" << false;
        QTest::newRow("WSDL cannot be read") << "garbage" << "" << "连接失败!" << false;
        QTest::newRow("server down") << "down" << "" << "连接失败!" << false;
    }
    void connectionTest()
    {
        QFETCH(QString, kind);
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        QFETCH(bool, called);
        TestProgramDir dir;
        MessageLog log;
        SoapPeer peer;
        QVERIFY(peer.running());
        // "down" is no setting of the peer but a choice of address, so the peer is told "ok" and
        // the window is pointed at the dead port instead.
        peer.control({{"test", answer}, {"wsdl", kind == "down" ? "ok" : kind}});
        setParameter("wsdl_address", kind == "down" ? deadAddress() : peer.wsdl());
        TFclient *w = openUpload();
        press(w->bt_test);
        // Comparing the whole list comes first: it proves there is exactly one box, which makes
        // the access to boxes[0] below valid.
        QCOMPARE(log.texts(), QStringList{shown});
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        const QList<QJsonObject> got = peer.received();
        QCOMPARE(got.size(), called ? 1 : 0);
        if (called) {
            QCOMPARE(got[0]["operation"].toString(), QStringLiteral("test"));
            QCOMPARE(got[0]["params"].toObject()["teststr"].toString(), QStringLiteral("test"));
            // The quotation marks are part of the expected header value, as SOAP 1.1 writes its
            // SOAPAction.
            QCOMPARE(got[0]["action"].toString(), QStringLiteral("\"urn:BasicAction\""));
            QVERIFY(got[0]["content_type"].toString().startsWith("text/xml; charset=utf-8"));
        }
        // The window must take input again after each outcome, failed ones included.
        QVERIFY(w->isEnabled());
    }

    void uploadSendsTheFiguresAsLeft()
    {
        TestProgramDir dir;
        MessageLog log;
        // The upload row stores the date, so the clock is fixed to make it a known day.
        Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 30)));
        auto admin = loginAsAdmin();
        fillHome();
        // Texts the envelope must carry as they are, not as markup.
        const QString user = QStringLiteral("院<办>&\"公'");
        const QString password = QStringLiteral("k3y<&>]]>");
        setAccount(user, password, "JG&0001");
        SoapPeer peer;
        QVERIFY(peer.running());
        peer.control({{"submit", "0"}});
        setParameter("wsdl_address", peer.wsdl());

        TFclient *w = openUpload();
        // Four edits made after the window has read its figures. The emptied area and the blank
        // highest fee must be missing from the upload, the bed number changes from 3 to 4, and "
        // 1750.5 " is sent without its blanks, which also shows that decimals are accepted in a
        // figure.
        w->figure(Area)->clear();
        w->figure(NotziliFeeHighest)->setText("   ");
        w->figure(BedNum)->setText("4");
        w->figure(ZiliFeeLowest)->setText(" 1750.5 ");
        press(w->bt_upload);
        QCOMPARE(log.texts(), QStringList{"上传成功"});
        QCOMPARE(log.boxes[0].caption, kTitle);

        const QList<QJsonObject> got = peer.received();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["operation"].toString(), QStringLiteral("submit_company_setting"));
        QCOMPARE(got[0]["action"].toString(), QStringLiteral("\"urn:BasicAction\""));
        const QJsonObject p = got[0]["params"].toObject();
        QCOMPARE(p["username"].toString(), user);
        QCOMPARE(p["password"].toString(), password);
        QCOMPARE(p["company_unique_no"].toString(), QStringLiteral("JG&0001"));
        // Each figure sent adds a comma, its key, an equals sign and its value, hence the leading
        // comma. area and notzili_fee_highest are absent altogether rather than sent with an empty
        // value.
        QCOMPARE(p["para_arr"].toString(),
                 QStringLiteral(",building_area=8600,fixed_property=3000000,bed_num=4,doctor_num=2,nurse_num=1,zili_num=2,"
                                "banzili_num=1,notzili_num=2,wubao_num=2,otherperson_num=1,leader_num=1,"
                                "zili_fee_lowest=1750.5,zili_fee_highest=1800,banzili_fee_lowest=2500,"
                                "banzili_fee_highest=2500,fee_num=2,notzili_fee_lowest=3200,wubao_fee_lowest=1500,"
                                "wubao_fee_highest=1500"));

        // One upload row of the day, each figure as it was sent, and one log row.
        const QList<QSqlRecord> rows = DM.rows("select * from zuploadlog");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("date").toString(), QStringLiteral("2026-03-09"));
        // The keys are the column names of zuploadlog, and two of them, fixed_proerty and
        // wubao_fee_hightest, are spelt differently from the keys of the upload. Use them as they
        // stand here.
        const QMap<QString, QString> stored = {
            {"building_area", "8600"}, {"area", ""}, {"bed_num", "4"}, {"fixed_proerty", "3000000"},
            {"leader_num", "1"}, {"doctor_num", "2"}, {"nurse_num", "1"}, {"otherperson_num", "1"},
            {"zili_num", "2"}, {"banzili_num", "1"}, {"notzili_num", "2"}, {"fee_num", "2"}, {"wubao_num", "2"},
            {"zili_fee_highest", "1800"}, {"zili_fee_lowest", "1750.5"}, {"banzili_fee_highest", "2500"},
            {"banzili_fee_lowest", "2500"}, {"notzili_fee_highest", ""}, {"notzili_fee_lowest", "3200"},
            {"wubao_fee_hightest", "1500"}, {"wubao_fee_lowest", "1500"}};
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            // A figure that was left out must be stored as empty text, not as NULL. The check also
            // catches a wrong column name, because QSqlRecord then returns an invalid value, which
            // counts as null.
            QVERIFY2(!rows[0].value(it.key()).isNull(), qPrintable(it.key()));
            QCOMPARE(rows[0].value(it.key()).toString(), it.value());
        }
        const QList<QSqlRecord> ops = DM.rows("select input_name,op_menu,content from sys_op_log where op_menu='上报数据'");
        QCOMPARE(ops.size(), 1);
        QCOMPARE(ops[0].value(0).toString(), Session::opName());
        QCOMPARE(ops[0].value(2).toString(), QStringLiteral("上报数据成功"));
        verifyPasswordNowhere(log, password);
    }

    // The envelope follows the binding the WSDL document describes: document
    // style with qualified parameters, or rpc style with encoded ones.
    void envelopeFollowsTheBinding_data()
    {
        QTest::addColumn<QString>("wsdl");
        QTest::addColumn<QStringList>("carries");
        QTest::newRow("document, literal") << "ok" << QStringList{"<ns1:submit_company_setting>", "<ns1:username>ardvale</ns1:username>"};
        QTest::newRow("rpc, encoded")
            << "rpc"
            << QStringList{"SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"", "<ns1:submit_company_setting>",
                           "<username xsi:type=\"xsd:string\">ardvale</username>"};
    }
    void envelopeFollowsTheBinding()
    {
        QFETCH(QString, wsdl);
        QFETCH(QStringList, carries);
        TestProgramDir dir;
        MessageLog log;
        setAccount();
        SoapPeer peer;
        QVERIFY(peer.running());
        peer.control({{"submit", "0"}, {"wsdl", wsdl}});
        setParameter("wsdl_address", peer.wsdl());
        press(openUpload()->bt_upload);
        QCOMPARE(log.texts(), QStringList{"上传成功"});
        const QStringList sent = peer.envelopes();
        QCOMPARE(sent.size(), 1);
        for (const QString &part : carries)
            QVERIFY2(sent[0].contains(part), qPrintable(sent[0]));
        // The peer must read the same user name from both styles, so the envelope is not only
        // written as expected but also understood.
        QCOMPARE(peer.received()[0]["params"].toObject()["username"].toString(), QStringLiteral("ardvale"));
    }

    void answers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("caption");
        // Only answer 0 leaves an upload row and a log row. In the other rows the service was
        // reached, but nothing may be recorded.
        QTest::addColumn<bool>("recorded");
        const QString notFound = QStringLiteral("没有找到相应的养老机构，请联系老龄化工作管理部门获取标识编号！");
        QTest::newRow("0") << "0" << QStringList{"上传成功"} << kTitle << true;
        QTest::newRow("1") << "1" << QStringList{notFound} << kTitle << false;
        QTest::newRow("2") << "2" << QStringList{notFound} << kTitle << false;
        QTest::newRow("3") << "3" << QStringList{"程序问题！"} << kTitle << false;
        QTest::newRow("4") << "4" << QStringList{"用户名或密码验证错误，请确认输入!"} << "提示" << false;
        QTest::newRow("5") << "5" << QStringList{"服务器执行错误，当前操作没有成功!"} << "提示" << false;
        // An unlisted number is passed over without a box, while an answer that is no number is
        // shown to the user word for word.
        QTest::newRow("other code") << "6" << QStringList{} << "" << false;
        QTest::newRow("no number") << "ok" << QStringList{"上报服务的回答无法识别：ok"} << kTitle << false;
    }
    void answers()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, texts);
        QFETCH(QString, caption);
        QFETCH(bool, recorded);
        TestProgramDir dir;
        MessageLog log;
        setAccount();
        SoapPeer peer;
        QVERIFY(peer.running());
        peer.control({{"submit", answer}});
        setParameter("wsdl_address", peer.wsdl());
        TFclient *w = openUpload();
        // The focus is put on a figure first, so the test can tell whether it comes back there
        // after the exchange. click() from code does not move it. Only answer 4, about the user
        // name or password, must send it to the user name.
        QApplication::setActiveWindow(w);
        w->figure(BedNum)->setFocus();
        press(w->bt_upload);
        QCOMPARE(peer.received().size(), 1);
        QCOMPARE(log.texts(), texts);
        if (!texts.isEmpty())
            QCOMPARE(log.boxes[0].caption, caption);
        QCOMPARE(uploadRows(), recorded ? 1 : 0);
        QCOMPARE(uploadLogRows(), recorded ? 1 : 0);
        if (answer == "4")
            QCOMPARE(w->focusWidget(), w->ed_username);
        else
            QCOMPARE(w->focusWidget(), w->figure(BedNum));
    }

    void refusedBeforeAnyCall_data()
    {
        QTest::addColumn<QString>("field");  // a figure's key, or the account field
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no user name") << "user" << "  " << "缺少必要信息" << kTitle;
        QTest::newRow("no password") << "password" << "" << "缺少必要信息" << kTitle;
        // U+0001 is not allowed in XML 1.0 even when escaped, so it has to be refused. It is
        // joined in as a QChar because "\x01b" in one literal would be read as the single
        // character 0x1b.
        QTest::newRow("control character in the user name") << "user" << QString("a") + QChar(0x01) + "b"
                                                            << "“用户名”含有不能发送的控制字符，请重新输入" << "提示";
        QTest::newRow("every figure emptied") << "all" << "" << "没有需要上传的数据" << kTitle;
        // The figures travel as one text separated by commas, so this value would arrive as
        // ",building_area=1,leader_num=99" and set a second figure.
        QTest::newRow("a key smuggled in") << "building_area" << "1,leader_num=99" << "“建筑面积”必须是不小于0的数字" << "提示";
        QTest::newRow("negative") << "bed_num" << "-1" << "“床位数量”必须是不小于0的数字" << "提示";
        QTest::newRow("unit typed") << "zili_fee_lowest" << "1800元" << "“自理老人月收费（最低）”必须是不小于0的数字" << "提示";
        QTest::newRow("markup") << "wubao_fee_highest" << "<x/>" << "“五保老人年收费（最高）”必须是不小于0的数字" << "提示";
        QTest::newRow("full-width digits") << "fee_num" << "１" << "“自费老人”必须是不小于0的数字" << "提示";
    }
    void refusedBeforeAnyCall()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, caption);
        TestProgramDir dir;
        MessageLog log;
        setAccount();
        SoapPeer peer;
        QVERIFY(peer.running());
        setParameter("wsdl_address", peer.wsdl());
        TFclient *w = openUpload();
        QApplication::setActiveWindow(w);
        // Stays null in the "all" row, where no single field is at fault and the focus is not
        // checked.
        QLineEdit *edit = nullptr;
        if (field == "user")
            edit = w->ed_username;
        else if (field == "password")
            edit = w->ed_password;
        else if (field == "all")
            for (int f = 0; f < FigureCount; ++f)
                w->figure(Figure(f))->setText(" ");
        else
            edit = w->findChild<QLineEdit *>(field);
        if (edit)
            edit->setText(typed);
        press(w->bt_upload);
        QCOMPARE(log.texts(), QStringList{shown});
        QCOMPARE(log.boxes[0].caption, caption);
        // The peer is running and its address is valid, so an empty list means the window itself
        // held the upload back.
        QCOMPARE(peer.received().size(), 0);
        QCOMPARE(uploadRows(), 0);
        if (edit && edit != w->ed_password && edit != w->ed_username)
            QCOMPARE(w->focusWidget(), edit);
    }

    void exchangeFailuresAreShownAndNothingIsRecorded_data()
    {
        QTest::addColumn<QString>("kind");
        // A part of the expected message. An empty text is contained in any message, so those rows
        // only ask for one critical box with the right caption.
        QTest::addColumn<QString>("contains");
        QTest::newRow("server down") << "down" << "";
        QTest::newRow("no WSDL document") << "missing" << "";
        QTest::newRow("WSDL cannot be read") << "garbage" << "无法读取上报服务的服务说明";
        // The box must show asterisks where the fault text below has {password}. There are six of
        // them although the test's password has nine characters, so the mask does not give away
        // its length.
        QTest::newRow("SOAP fault") << "fault" << "上报服务执行出错：账户 ****** 已停用";
    }
    void exchangeFailuresAreShownAndNothingIsRecorded()
    {
        QFETCH(QString, kind);
        QFETCH(QString, contains);
        TestProgramDir dir;
        MessageLog log;
        const QString password = QStringLiteral("s3cr3t-pw");
        setAccount("ardvale", password);
        SoapPeer peer;
        QVERIFY(peer.running());
        QJsonObject c{{"submit", "0"}};
        if (kind == "missing" || kind == "garbage")
            c["wsdl"] = kind;
        if (kind == "fault")
            c["fault"] = QStringLiteral("账户 {password} 已停用");
        peer.control(c);
        setParameter("wsdl_address", kind == "down" ? deadAddress() : peer.wsdl());
        TFclient *w = openUpload();
        press(w->bt_upload);
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].caption, kTitle);
        QCOMPARE(log.boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(log.boxes[0].text.contains(contains), qPrintable(log.boxes[0].text));
        QCOMPARE(uploadRows(), 0);
        QCOMPARE(uploadLogRows(), 0);
        QVERIFY(w->isEnabled());
        verifyPasswordNowhere(log, password);
    }

    // A service that never answers: the call gives up after its time-out, the
    // window takes no input meanwhile, and is usable again afterwards.
    void silentServerTimesOutAndTheWindowIsUsableAgain()
    {
        TestProgramDir dir;
        MessageLog log;
        SoapClient::setTimeoutMs(1500);
        auto admin = loginAsAdmin();
        setAccount();
        SoapPeer peer;
        QVERIFY(peer.running());
        peer.control({{"submit", "0"}, {"test", "test success"}, {"delay", 3600}});
        setParameter("wsdl_address", peer.wsdl());

        bool disabledMeanwhile = false, stayedOpen = false;
        QStringList firstTry, secondTry;
        qint64 waited = 0;
        const bool ran = runModal<TFclient>([&] { admin->mainWindow()->runMenuCaption(QStringLiteral("上报数据")); },
                                  [&](TFclient *w) {
            // press() returns only when the exchange is over, so the state in between is looked at
            // from a timer that fires while it waits. 500 ms lies well inside the 1500 ms
            // time-out.
            QTimer::singleShot(500, w, [&, w] {
                disabledMeanwhile = !w->isEnabled() && w->busy() && !w->bt_upload->isEnabled();
                w->close(); // refused while the exchange is under way
                stayedOpen = w->isVisible();
            });
            QElapsedTimer clock;
            clock.start();
            press(w->bt_upload);
            waited = clock.elapsed();
            firstTry = log.texts();
            // Cleared so that secondTry holds only the boxes of the second upload.
            log.clear();
            // A failing check in here leaves only the lambda, so the results are copied to
            // variables outside and compared after the dialog has closed.
            QVERIFY(w->isEnabled() && !w->busy());
            peer.control({{"submit", "0"}, {"delay", 0}});
            press(w->bt_upload);
            secondTry = log.texts();
            w->bt_exit->click();
        },
                                  20000);
        QVERIFY(ran);
        QVERIFY(disabledMeanwhile);
        QVERIFY(stayedOpen);
        // 100 ms are allowed below the time-out of 1500 ms. The upper limit is the 10000 ms that
        // init() sets, so a longer wait would mean that the lowered value was not used.
        QVERIFY2(waited >= 1400 && waited < 10000, qPrintable(QString::number(waited)));
        QCOMPARE(firstTry.size(), 1);
        QVERIFY2(firstTry[0].contains(QStringLiteral("没有回答")), qPrintable(firstTry[0]));
        QCOMPARE(secondTry, QStringList{"上传成功"});
        QCOMPARE(uploadRows(), 1);
        // The service records a call once it answers: the abandoned one never was.
        QCOMPARE(peer.received().size(), 1);
    }

    // A secure address: an untrusted certificate ends the exchange before anything
    // is sent; once the certificate is trusted the same upload goes through.
    void certificatesAreChecked()
    {
        TestProgramDir dir;
        MessageLog log;
        QTemporaryDir certs;
        const QString cert = certs.filePath("cert.pem"), key = certs.filePath("key.pem");
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                                  "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
        QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
        setAccount();
        SoapPeer peer({"--tls", cert, key});
        QVERIFY(peer.running());
        peer.control({{"submit", "0"}});
        setParameter("wsdl_address", peer.wsdl("https"));
        TFclient *w = openUpload();

        press(w->bt_upload);
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].caption, kTitle);
        // Nothing may have arrived, as the password would be part of the call.
        QCOMPARE(peer.received().size(), 0);
        QCOMPARE(uploadRows(), 0);

        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = before;
        trusting.addCaCertificates(QSslCertificate::fromPath(cert));
        QSslConfiguration::setDefaultConfiguration(trusting);
        log.clear();
        press(w->bt_upload);
        // The default configuration applies to the whole program, so it is put back before the
        // checks: a failing one returns at once and would leave the certificate trusted for later
        // tests.
        QSslConfiguration::setDefaultConfiguration(before);
        QCOMPARE(log.texts(), QStringList{"上传成功"});
        QCOMPARE(peer.received().size(), 1);
        QCOMPARE(uploadRows(), 1);
    }

    // The log row and the upload row are written together or not at all.
    void recordIsAllOrNothing()
    {
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        setAccount();
        SoapPeer peer;
        QVERIFY(peer.running());
        peer.control({{"submit", "0"}});
        setParameter("wsdl_address", peer.wsdl());
        TFclient *w = openUpload();
        // Taken after the login and the opening of the window, so that rows they may write are not
        // mistaken for one of the upload. The whole table is counted, which finds a leftover row
        // under any menu name.
        const int logsBefore = DM.scalar("select count(*) from sys_op_log").toInt();
        // The service answers 0, so the window goes on to record the upload and only then meets
        // the failing insert. Its error text must reach the user in place of the success message.
        FailAt fail(QStringLiteral("insert into zuploadlog"), FailOptions{.error = QStringLiteral("disk full")});
        press(w->bt_upload);
        fail.stop();
        QCOMPARE(log.texts(), QStringList{"disk full"});
        QCOMPARE(uploadRows(), 0);
        QCOMPARE(DM.scalar("select count(*) from sys_op_log").toInt(), logsBefore);
    }

    // As a new home does it: the account and the service's address typed into
    // the parameters, then the window of the menu item tests the connection and
    // uploads. The window is kept: figures and account stay as last left, while
    // the parameters keep their own values for the next start of the program.
    void newHomeFillsInItsAccountAndUploads()
    {
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        TFmain *m = admin->mainWindow();
        SoapPeer peer;
        QVERIFY(peer.running());
        peer.control({{"submit", "0"}, {"test", "test success"}});

        QVERIFY(runModal([&] { m->runMenuCaption(QStringLiteral("系统参数维护")); }, [&](QWidget *dlg) {
            auto *p = qobject_cast<TFbaseparameter *>(dlg);
            QVERIFY(p);
            const QList<QPair<QString, QString>> values = {
                {"username", "kangle"}, {"passwd", "Kl-2026!"}, {"number", "3301060012"}, {"wsdl_address", peer.wsdl()}};
            for (const auto &[name, value] : values) {
                // The row is found through the parameter's id, so the test does not depend on the
                // order in which the table shows the parameters.
                const int id = DM.scalar("select id from dict_sysparam where name=:n", {{":n", name}}).toInt();
                clickCell(p->q_parameters, p->rowOfId(id));
                p->edit2->setText(value);
                click([&] { p->bt_modify->click(); });
            }
            p->bt_exit->click();
        }));
        QCOMPARE(log.boxes.size(), 0);

        QVERIFY(runModal([&] { m->runMenuCaption(QStringLiteral("上报数据")); }, [&](QWidget *dlg) {
            auto *w = qobject_cast<TFclient *>(dlg);
            QVERIFY(w);
            QCOMPARE(w->ed_username->text(), QStringLiteral("kangle"));
            QCOMPARE(w->ed_number->text(), QStringLiteral("3301060012"));
            press(w->bt_test);
            press(w->bt_upload);
            // Both edits come after the upload, so they must not appear in what the service
            // received; they are there for the next opening to show.
            w->figure(BedNum)->setText("120");
            w->ed_username->setText("someone-else");
            w->bt_exit->click();
        }, 20000));
        QCOMPARE(log.texts(), (QStringList{"能够连接，可以使用!", "上传成功"}));
        const QList<QJsonObject> got = peer.received();
        QCOMPARE(got.size(), 2);
        // The connection test is the first call and the upload the second, hence index 1.
        const QJsonObject p = got[1]["params"].toObject();
        QCOMPARE(p["username"].toString(), QStringLiteral("kangle"));
        QCOMPARE(p["password"].toString(), QStringLiteral("Kl-2026!"));
        QCOMPARE(p["company_unique_no"].toString(), QStringLiteral("3301060012"));
        // Areas and assets come from the parameters a new program directory starts with. The other
        // figures are 0 because the home has no rows yet, and 0 is sent, whereas an emptied figure
        // is left out.
        QCOMPARE(p["para_arr"].toString(), QStringLiteral(",building_area=8600,area=12000,fixed_property=3000000,bed_num=0,"
                                                          "doctor_num=0,nurse_num=0,zili_num=0,banzili_num=0,notzili_num=0,"
                                                          "wubao_num=0,otherperson_num=0,leader_num=0,zili_fee_lowest=0,"
                                                          "zili_fee_highest=0,banzili_fee_lowest=0,banzili_fee_highest=0,"
                                                          "fee_num=0,notzili_fee_lowest=0,notzili_fee_highest=0,"
                                                          "wubao_fee_lowest=0,wubao_fee_highest=0"));

        // The next opening shows the window as it was left.
        QString bedsShown, userShown;
        QVERIFY(runModal([&] { m->runMenuCaption(QStringLiteral("上报数据")); }, [&](QWidget *dlg) {
            auto *w = qobject_cast<TFclient *>(dlg);
            bedsShown = w->figure(BedNum)->text();
            userShown = w->ed_username->text();
            w->bt_exit->click();
        }));
        QCOMPARE(bedsShown, QStringLiteral("120"));
        QCOMPARE(userShown, QStringLiteral("someone-else"));
        // Typing another user name in the window must not change the stored parameter.
        QCOMPARE(DM.scalar("select value from dict_sysparam where name='username'").toString(), QStringLiteral("kangle"));
        // The program started again builds the window from the parameters.
        WindowRegistry::destroyModals();
        TFclient *fresh = openUpload();
        // The edits are gone: the account comes from the parameters again and the bed number is
        // counted anew.
        QCOMPARE(fresh->ed_username->text(), QStringLiteral("kangle"));
        QCOMPARE(fresh->figure(BedNum)->text(), QStringLiteral("0"));
        verifyPasswordNowhere(log, QStringLiteral("Kl-2026!"));
    }
};

// The class is declared in a source file, so the code moc generates for it has to be included
// here, after the class.
ARDVALE_TEST_MAIN(TestUpload)
#include "test_upload.moc"
