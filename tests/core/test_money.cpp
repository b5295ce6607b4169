/*
 * Checks the money type at each border it crosses: typed text, stored database values, sums,
 * printed text and shares of an amount. Typed text is judged strictly and yields no value when it
 * is malformed, whereas a stored value always yields an amount, zero if it cannot be read. Between
 * those borders the amount is an integer count of fen, which is what keeps sums exact.
 */
#include "TestSupport.h"
#include "core/Money.h"

// Money is whole fen from the first read to the last text: these cases are
// the ones a clerk types and the ones a REAL column hands back.
class TestMoney : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qlonglong>("fen");
        QTest::newRow("whole") << "1500" << true << 150000LL;
        QTest::newRow("one decimal") << "12.5" << true << 1250LL;
        QTest::newRow("two decimals") << "0.05" << true << 5LL;
        QTest::newRow("point first") << ".5" << true << 50LL;
        QTest::newRow("point last") << "7." << true << 700LL;
        QTest::newRow("leading zeros") << "007.10" << true << 710LL;
        QTest::newRow("blanks around") << "  19.99 " << true << 1999LL;
        QTest::newRow("negative") << "-3.20" << true << -320LL;
        QTest::newRow("zero") << "0.00" << true << 0LL;
        // The limit is 999999999999 fen; the next row is one fen more and is refused.
        QTest::newRow("largest") << "9999999999.99" << true << Money::MaxFen;
        QTest::newRow("past largest") << "10000000000" << false << 0LL;
        // A third decimal is refused rather than rounded, so a typing error cannot quietly become
        // a different amount.
        QTest::newRow("three decimals") << "1.005" << false << 0LL;
        QTest::newRow("exponent") << "1e999" << false << 0LL;
        QTest::newRow("small exponent") << "1e2" << false << 0LL;
        QTest::newRow("infinity") << "inf" << false << 0LL;
        QTest::newRow("nan") << "nan" << false << 0LL;
        QTest::newRow("two points") << "1.2.3" << false << 0LL;
        QTest::newRow("thousands separator") << "1,500" << false << 0LL;
        QTest::newRow("full-width digits") << QStringLiteral("１２") << false << 0LL;
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("only a point") << "." << false << 0LL;
        QTest::newRow("only a minus") << "-" << false << 0LL;
        QTest::newRow("plus sign") << "+5" << false << 0LL;
        QTest::newRow("inner blank") << "1 000" << false << 0LL;
        // Its 21 digits do not fit in 64 bits, so the limit has to hold before the number can wrap
        // around.
        QTest::newRow("many digits") << "123456789012345678901" << false << 0LL;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qlonglong, fen);
        // An empty optional stands for refused text; the fen are compared only where there is a
        // value to look into.
        const auto m = Money::parse(text);
        QCOMPARE(m.has_value(), ok);
        if (ok)
            QCOMPARE(m->fen(), fen);
    }

    void readsStoredAmountsToTheNearestFen_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qlonglong>("fen");
        // Null, empty and unreadable stored values count as zero here, although parse() refuses an
        // empty text.
        QTest::newRow("null") << QVariant() << 0LL;
        QTest::newRow("empty text") << QVariant(QString()) << 0LL;
        QTest::newRow("integer") << QVariant(qlonglong(1500)) << 150000LL;
        QTest::newRow("0.1+0.2") << QVariant(0.1 + 0.2) << 30LL;
        QTest::newRow("19.99") << QVariant(19.99) << 1999LL;
        QTest::newRow("1.005 drifts below") << QVariant(1.005) << 100LL; // 1.00499999999999989...
        // In doubles 2.675 * 100 comes out as 267.5, and the half goes away from zero, hence -268
        // and not -267. By contrast 1.005 * 100 stays just below 100.5 and gives 100.
        QTest::newRow("negative") << QVariant(-2.675) << -268LL;
        QTest::newRow("text number") << QVariant(QStringLiteral("12.30")) << 1230LL;
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 0LL;
    }
    void readsStoredAmountsToTheNearestFen()
    {
        QFETCH(QVariant, stored);
        QFETCH(qlonglong, fen);
        QCOMPARE(Money::fromSql(stored).fen(), fen);
    }

    void sumsStayExact()
    {
        // A hundred thousand dimes in floating point drift; in fen they do not.
        Money total;
        // Runs beside the exact total as a control: if it did not drift, the test would prove
        // nothing.
        double drift = 0;
        for (int i = 0; i < 100000; ++i) {
            // The text is known to be valid, so the optional is used without a test. Each turn
            // adds 10 fen, 1000000 fen in the end.
            total += *Money::parse("0.10");
            drift += 0.10;
        }
        QCOMPARE(total.toString(), QStringLiteral("10000.00"));
        QVERIFY(drift != 10000.0);
        // The value bound for a REAL column reads back as the same fen.
        QCOMPARE(Money::fromSql(total.toSql()), total);
    }

    void texts_data()
    {
        QTest::addColumn<qlonglong>("fen");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("brief");
        // The short text leaves the decimals out when they are both zero; otherwise it equals the
        // full one, as -3.20 shows by keeping its last zero.
        QTest::newRow("whole") << 150000LL << "1500.00" << "1500";
        QTest::newRow("fen") << 5LL << "0.05" << "0.05";
        QTest::newRow("negative") << -320LL << "-3.20" << "-3.20";
        QTest::newRow("zero") << 0LL << "0.00" << "0";
    }
    void texts()
    {
        QFETCH(qlonglong, fen);
        QFETCH(QString, full);
        QFETCH(QString, brief);
        QCOMPARE(Money::fromFen(fen).toString(), full);
        QCOMPARE(Money::fromFen(fen).toShortString(), brief);
    }

    void prorates_data()
    {
        QTest::addColumn<qlonglong>("fen");
        QTest::addColumn<qlonglong>("num");
        QTest::addColumn<qlonglong>("den");
        QTest::addColumn<qlonglong>("expected");
        // A month's fee for the days left of it, rounded once, to the fen.
        QTest::newRow("whole month") << 150000LL << 30LL << 30LL << 150000LL;
        QTest::newRow("one day of April") << 150000LL << 1LL << 30LL << 5000LL;
        // 150000 * 16 / 31 is 77419.35, so it rounds down. Multiplying first matters: a daily rate
        // rounded to 4839 would give 77424.
        QTest::newRow("16 of 31 days") << 150000LL << 16LL << 31LL << 77419LL;
        QTest::newRow("half a fen rounds up") << 1LL << 1LL << 2LL << 1LL;
        QTest::newRow("negative half rounds away") << -1LL << 1LL << 2LL << -1LL;
        // The product 999999999999 * 29 is about 2.9e13, beyond 32 bits but well within 64.
        // Divided by 31 it is 935483870966.81, which rounds up.
        QTest::newRow("large fee no overflow") << Money::MaxFen << 29LL << 31LL << 935483870967LL;
        // A denominator of zero gives zero instead of a division fault.
        QTest::newRow("zero denominator") << 100LL << 1LL << 0LL << 0LL;
    }
    void prorates()
    {
        QFETCH(qlonglong, fen);
        QFETCH(qlonglong, num);
        QFETCH(qlonglong, den);
        QFETCH(qlonglong, expected);
        QCOMPARE(Money::fromFen(fen).prorated(num, den).fen(), expected);
    }
};

ARDVALE_TEST_MAIN(TestMoney)
#include "test_money.moc"
