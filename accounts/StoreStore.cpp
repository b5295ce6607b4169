/*
 * Writes receipts and issues to the voucher tables and keeps the stock table in step with them,
 * and reads stock rows and the span of stock dates. Both saves refuse an empty voucher first, then
 * open a transaction, settle a free voucher number inside it, write their lines and commit at the
 * end. A refusal comes back as a StoreResult, except for exhausted numbers, which throw
 * SaveRefused. The caller's voucher field is changed after the commit, so it names a voucher that
 * was really stored.
 */
#include "StoreStore.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Session.h"
#include <QHash>
#include <QSqlRecord>

namespace {
// The form in which receipt, stock and issue days are written. stockDays() parses the stock dates
// with the same pattern, so a change here has to be made there too.
const QString kDate = QStringLiteral("yyyy-MM-dd");

// Looks in both voucher tables, so a number is unique across receipts and issues together. One
// matching row is enough, and no row gives an invalid variant.
bool voucherTaken(const QString &no)
{
    return DM.scalar(QStringLiteral("select 1 from bom_in_d where in_no=:n "
                                    "union all select 1 from bom_out_d where out_no=:n limit 1"),
                     {{":n", no}})
        .isValid();
}

// The voucher the save writes under: the one the window proposed unless
// another voucher (saved meanwhile by this or another program) holds it, then
// a fresh draw for today. Runs inside the save's write transaction, so no
// other program can take the number between this check and the commit.
QString freeVoucher(const QString &prefix, const QString &proposed)
{
    // A proposal with another prefix or a length other than 14 is replaced by a fresh draw before
    // it is looked up.
    QString no = proposed.startsWith(prefix) && proposed.size() == 14 ? proposed : StoreVoucher::draw(prefix);
    for (int i = 0; i < 64 && voucherTaken(no); ++i)
        no = StoreVoucher::draw(prefix);
    // The loop above ends either on a free number or after 64 attempts, so the last draw has to be
    // checked once more.
    if (!voucherTaken(no))
        return no;
    // A day's numbers nearly used up: take the first free one.
    for (int n = 0; n < 9999; ++n) {
        no = StoreVoucher::make(prefix, Clock::today(), n);
        if (!voucherTaken(no))
            return no;
    }
    // Leaves receive() or issue() before their commit; TVoucherWindow::saveVoucher() catches it
    // and shows the text as a warning.
    throw SaveRefused(QStringLiteral("今天的单号已经用完，不能再保存单据!"));
}

StockRow stockFrom(const QSqlRecord &r)
{
    StockRow s;
    s.id = r.value("id").toLongLong();
    s.name = r.value("mat_name").toString();
    s.category = r.value("cat_id").toString();
    s.size = r.value("size").toString();
    s.unit = r.value("unit").toString();
    s.warehouse = r.value("whse_id").toString();
    s.supplier = r.value("supplier").toString();
    s.price = Money::fromSql(r.value("price"));
    s.cnt = StoreQuantity::fromSql(r.value("cnt"));
    return s;
}
} // namespace

// An unknown id gives nullopt instead of an empty row, which lets issue() tell goods that have
// gone from goods with too little stock.
std::optional<StockRow> StoreStore::stockRow(qint64 id)
{
    const auto rows = DM.rows(QStringLiteral("select * from stock_d where id=:id"), {{":id", id}});
    if (rows.isEmpty())
        return std::nullopt;
    return stockFrom(rows.first());
}

StoreResult StoreStore::receive(GoodsReceipt &r)
{
    if (r.lines.isEmpty())
        return StoreResult::refused(QStringLiteral("当前没有需要入库的商品!"));
    Transaction t(QStringLiteral("入库"));
    const QString voucher = freeVoucher(StoreVoucher::ReceiptPrefix, r.voucher);
    const QString day = r.date.toString(kDate);
    for (const ReceiptLine &l : r.lines) {
        DM.insert(QStringLiteral("insert into bom_in_d(buyer,inware_date,delivery_no,payway,whse_id,in_no,mat_name,"
                                 "cat_id,size,unit,price,cnt,sum,check_id,audit_id,input_id,supplier) "
                                 "values(:b,:d,:dn,:pw,:w,:no,:n,:c,:s,:u,:p,:q,:sum,:chk,:aud,:op,:sup)"),
                  {{":b", r.buyer}, {":d", day}, {":dn", r.deliveryNo}, {":pw", r.payway}, {":w", r.warehouse},
                   {":no", voucher}, {":n", l.name}, {":c", l.category}, {":s", l.size}, {":u", l.unit},
                   {":p", l.price.toSql()}, {":q", l.cnt.toSql()}, {":sum", l.cost.toSql()}, {":chk", r.checker},
                   {":aud", r.auditor}, {":op", Session::opId()}, {":sup", l.supplier}});
        // The stock row of this name, size and warehouse (at most one: the
        // table keeps the three unique), read again now, not as the window saw it.
        const auto rows = DM.rows(QStringLiteral("select id,cnt from stock_d where mat_name=:n and size=:s and whse_id=:w"),
                                  {{":n", l.name}, {":s", l.size}, {":w", r.warehouse}});
        // The lookup runs for each line after the earlier lines were written, so two lines for the
        // same goods end in one stock row: with 5 and then 3, the first inserts 5 and the second
        // finds it and stores 8.
        if (rows.isEmpty()) {
            DM.insert(QStringLiteral("insert into stock_d(whse_id,in_no,in_date,mat_name,cat_id,size,unit,price,cnt,sum,"
                                     "supplier,input_id) values(:w,:no,:d,:n,:c,:s,:u,:p,:q,:sum,:sup,:op)"),
                      {{":w", r.warehouse}, {":no", voucher}, {":d", day}, {":n", l.name}, {":c", l.category},
                       {":s", l.size}, {":u", l.unit}, {":p", l.price.toSql()}, {":q", l.cnt.toSql()},
                       {":sum", l.cost.toSql()}, {":sup", l.supplier}, {":op", Session::opId()}});
        } else {
            // Added as a StoreQuantity in hundredths, so decimals stay exact: 12.4 in stock plus 3
            // received gives 15.4.
            const StoreQuantity now = StoreQuantity::fromSql(rows.first().value("cnt")) + l.cnt;
            DM.execute(QStringLiteral("update stock_d set cnt=:q where id=:id"),
                       {{":q", now.toSql()}, {":id", rows.first().value("id")}});
        }
        Session::log(QStringLiteral("入库管理"), QStringLiteral("入库物品:") + l.name + QStringLiteral(",采购人:") + r.buyer
                                                 + QStringLiteral(",数量:") + l.cnt.toString());
    }
    // Reached once all lines have both their voucher row and their stock change; an exception on
    // the way leaves before this point.
    t.commit();
    r.voucher = voucher;
    return StoreResult::done();
}

StoreResult StoreStore::issue(GoodsIssue &is)
{
    if (is.lines.isEmpty())
        return StoreResult::refused(QStringLiteral("当前没有出库的物资!"));
    // Checked before the transaction opens, as it needs no data from the database. The later steps
    // rely on it: with a count of at least 1, every line lowers the stock.
    for (const IssueLine &l : is.lines)
        if (l.cnt < 1)
            return StoreResult::refused(QStringLiteral("出库数量必须是大于0的整数!"));
    Transaction t(QStringLiteral("出库"));
    // Every line is checked against the stock as it is now, the lines on one
    // stock row taken together, before anything is written: an issue is
    // either taken whole or not at all.
    QHash<qint64, StockRow> stock;
    // Totals per stock row, because lines can fit singly and still exceed the stock together: with
    // 10 on hand, lines of 6 and 5 each pass alone, but their total of 11 is refused.
    QHash<qint64, StoreQuantity> wanted;
    for (const IssueLine &l : is.lines) {
        if (!stock.contains(l.stockId)) {
            const auto row = stockRow(l.stockId);
            if (!row)
                return StoreResult::refused(QStringLiteral("物资“%1”已不在库存中,出库没有保存!").arg(l.name));
            stock.insert(l.stockId, *row);
        }
        // The first line on a row starts from a default StoreQuantity, so this relies on that
        // being zero.
        wanted[l.stockId] += StoreQuantity::fromWhole(l.cnt);
    }
    // Both hashes are filled in the same loop, so each wanted id has its stock row here. Nothing
    // has been written yet when this refuses.
    for (auto i = wanted.cbegin(); i != wanted.cend(); ++i)
        if (stock.value(i.key()).cnt < i.value())
            return StoreResult::refused(QStringLiteral("库存不足,部分物资没有被出库"));

    const QString voucher = freeVoucher(StoreVoucher::IssuePrefix, is.voucher);
    for (const IssueLine &l : is.lines) {
        // A reference into the hash, so the remaining count carries over to the next line on the
        // same row. With 10 on hand and lines of 6 and 4, the first updates the row to 4 and the
        // second reaches 0 and deletes it. The check of the totals keeps the count from going
        // below zero.
        StockRow &s = stock[l.stockId];
        s.cnt = s.cnt - StoreQuantity::fromWhole(l.cnt);
        if (s.cnt.hundredths() == 0)
            DM.execute(QStringLiteral("delete from stock_d where id=:id"), {{":id", l.stockId}});
        else
            DM.execute(QStringLiteral("update stock_d set cnt=:q where id=:id"), {{":q", s.cnt.toSql()}, {":id", l.stockId}});
        Session::log(QStringLiteral("出库管理"), QStringLiteral("出库物品:") + s.name + QStringLiteral(",领物人:") + is.receiver
                                                 + QStringLiteral(",数量:") + QString::number(l.cnt));
    }
    const QString day = is.date.toString(kDate);
    for (const IssueLine &l : is.lines) {
        // Taken from the copy in the hash, since the loop above may already have deleted the row
        // itself. Name, category, size, unit, supplier and warehouse therefore come from the
        // stock, not from the window's line.
        const StockRow &s = stock[l.stockId];
        DM.insert(QStringLiteral("insert into bom_out_d(audit_name,out_name,dept,receiptor,superior,whse_id,out_no,"
                                 "out_date,mat_name,cat_id,size,unit,supplier,cnt,input_id) "
                                 "values(:a,:o,:d,:r,:s,:w,:no,:day,:n,:c,:sp,:u,:sup,:q,:op)"),
                  {{":a", is.auditor}, {":o", is.keeper}, {":d", is.dept}, {":r", is.receiver}, {":s", is.superior},
                   {":w", s.warehouse}, {":no", voucher}, {":day", day}, {":n", s.name}, {":c", s.category},
                   {":sp", s.size}, {":u", s.unit}, {":sup", s.supplier}, {":q", l.cnt}, {":op", Session::opId()}});
    }
    t.commit();
    is.voucher = voucher;
    return StoreResult::done();
}

std::optional<QPair<QDate, QDate>> StoreStore::stockDays()
{
    // An aggregate without grouping returns one row even for an empty table, so first() has a row
    // to take; both values are then NULL.
    const auto r = DM.rows(QStringLiteral("select min(in_date),max(in_date) from stock_d")).first();
    // The first ten characters drop a time of day if there is one: "2024-03-05 10:20:00" is read
    // as "2024-03-05". NULL becomes an empty string and an invalid date, which leads to the
    // nullopt below.
    const QDate first = QDate::fromString(r.value(0).toString().left(10), QStringLiteral("yyyy-MM-dd"));
    const QDate last = QDate::fromString(r.value(1).toString().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    return qMakePair(first, last);
}
