// Programs killed in the middle of their work, and two programs saving into
// one year file: what is stored stays whole.
#include "costing_fixture.h"

#include "core/db/kv_dbset.h"
#include "inventory/bills/cost_sheet.h"
#include "inventory/bills/issue_cost.h"
#include "inventory/bills/month_costing.h"

#include <QSet>

#include <chrono>
#include <random>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class BillStoreKillTest : public CostingTest
{
protected:
    // Bill n has one to three lines.
    static int LinesOf(int n) { return n % 3 + 1; }

    // In a child process: saves purchase bills first, first + 1, ... through
    // the bill document on a connection of its own, each with its supplier
    // (so with a settlement line), and writes the number of every bill saved
    // to fd. Never returns.
    [[noreturn]] void SaveBillsForever(int first, int fd)
    {
        try {
            db->Open(file);
            for (int n = first;; ++n) {
                CKvonDocDj* doc = NewBill(BILL_PURCHASE);
                if (!doc)
                    _exit(3);
                SetNote(doc, QStringLiteral("流水号"), QString::number(n));
                SetNote(doc, QStringLiteral("供货方名称"), QStringLiteral("1"));
                for (int r = 0; r < LinesOf(n); ++r)
                    SetRow(doc, r, {{1, "1"}, {3, "1-1"}, {10, "1"}, {18, "10"}, {22, "0"}});
                const bool saved = doc->SaveDocument(false);
                doc->OnCloseDocument();
                if (saved && write(fd, &n, sizeof n) != sizeof n)
                    _exit(4);
            }
        } catch (...) {
            _exit(5);
        }
    }

    // The books are whole, and every stored bill has all its lines and a
    // settlement line of their amount.
    void ExpectEveryBillWhole()
    {
        EXPECT_EQ(DaoSelectString(db, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        ExpectBooksWhole();
        QStringList faults;
        for (const QString& row : Rows(QStringLiteral(
                 "Select trim(d.GNO), (Select Count(*) From P3 Where P3.YW = d.YW And P3.GNO = d.GNO), "
                 "(Select Total(m.MY) From MoneySheet m Where m.Yw = d.YW And m.GNo = d.GNO) From GDDIR d"))) {
            const QStringList f = row.split(u'|');
            const int n = f[0].toInt();
            if (f[1].toInt() != LinesOf(n) || f[2].toDouble() != 10.0 * LinesOf(n))
                faults << row;
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u' ').toStdString();
    }

    QSet<int> StoredBills()
    {
        QSet<int> stored;
        for (const QString& n : Rows(QStringLiteral("Select trim(GNO) From GDDIR")))
            stored.insert(n.toInt());
        return stored;
    }

    // Each month m of 1 to 12 gets, for every item, a receipt of 10 at
    // 100 + item and two issues of 2, not yet priced.
    void BookYear(int items)
    {
        Exec(QStringLiteral(
                 "Insert Into P3 (YW, GNO, Rn, PTT, PT, CNO, KNO, F, NU, MY, OP0, OP1) "
                 "With Recursive m(v) As (Select 1 Union All Select v + 1 From m Where v < 12), "
                 "i(v) As (Select 1 Union All Select v + 1 From i Where v < ?), "
                 "k(yw, r, f, nu, my) As (Values ('0', 0, 1, 10, 100), ('1', 1, -1, 2, 0), ('1', 2, -1, 2, 0)) "
                 "Select k.yw, printf('%06d', m.v), i.v * 3 + k.r, printf('%02d', m.v), printf('2026%02d01', m.v), "
                 "'01', printf('P%04d', i.v), k.f, k.nu, k.my + iif(k.my > 0, i.v, 0), '101', '101' From m, i, k"),
             {items});
    }

    // A costed month holds only priced issue lines; every other month none.
    void ExpectCostedMonthsPriced()
    {
        const int last = GetLastCostedMonth(db);
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysCsTab Where CS = 6")), last);
        for (int m = 1; m <= 12; ++m) {
            const QString month = IssueCostMonthText(m);
            const long issues = Count(QStringLiteral("Select Count(*) From P3 Where YW = '1' And PTT = ?"), {month});
            const long priced =
                Count(QStringLiteral("Select Count(*) From P3 Where YW = '1' And PTT = ? And MY > 0"), {month});
            EXPECT_EQ(priced, m <= last ? issues : 0) << "month " << m << ", last costed " << last;
        }
    }

    // In a child process: closes the months after the last costed one, in
    // order, on a connection of its own. Never returns.
    [[noreturn]] void CloseMonths()
    {
        try {
            db->Open(file);
            for (int m = GetLastCostedMonth(db) + 1; m <= 12; ++m) {
                QList<IssueCostRow> rows;
                ComputeIssueCostSummary(false, IssueCostMonthText(m), false, rows, db);
                QList<MonthCosting::Price> prices;
                for (const IssueCostRow& r : rows)
                    prices.append({r.warehouse, r.item, r.unitCost.toDouble()});
                MonthCosting::Close(false, m, prices, QStringLiteral("101"), db);
            }
            _exit(0);
        } catch (...) {
            _exit(5);
        }
    }

    std::mt19937 random{20260315};
};

TEST_F(BillStoreKillTest, BillsSavedByTwoProgramsKilledAtRandomAreWholeAndNoneIsLost)
{
    QSet<int> reported;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        db->Close();
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = fork();
            ASSERT_GE(children[c], 0);
            if (children[c] == 0) {
                close(fds[0]);
                SaveBillsForever(100000 * (c + 1) + 10000 * round, fds[1]);
            }
        }
        close(fds[1]);
        // The first save is waited for: a slow build (the sanitizers') may
        // take longer than the pause below to open the file and save.
        int n = 0;
        int savedThisRound = 0;
        pollfd firstSave{fds[0], POLLIN, 0};
        if (poll(&firstSave, 1, 60000) == 1 && read(fds[0], &n, sizeof n) == sizeof n) {
            reported.insert(n);
            ++savedThisRound;
        }
        // Both save side by side for a while, then each is killed at a time
        // of its own, in the middle of whatever it is doing.
        std::uniform_int_distribution<int> ms(150, 400);
        for (pid_t child : children) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms(random)));
            kill(child, SIGKILL);
        }
        int statuses[2];
        for (int c = 0; c < 2; ++c) {
            waitpid(children[c], &statuses[c], 0);
            EXPECT_TRUE(WIFSIGNALED(statuses[c])) << "child " << c << " ended " << WEXITSTATUS(statuses[c]);
        }
        while (read(fds[0], &n, sizeof n) == sizeof n) {
            reported.insert(n);
            ++savedThisRound;
        }
        close(fds[0]);
        EXPECT_GT(savedThisRound, 0);

        db->Open(file);
        ExpectEveryBillWhole();
        // Every save a program was told had succeeded is stored.
        const QSet<int> stored = StoredBills();
        EXPECT_TRUE(stored.contains(reported)) << reported.size() << " told, " << stored.size() << " stored";
    }
}

TEST_F(BillStoreKillTest, AMonthCloseKilledAtRandomLeavesEachMonthCostedWholeOrNotAtAll)
{
    BookYear(50);
    std::uniform_int_distribution<int> ms(1, 150);
    int rounds = 0;
    while (GetLastCostedMonth(db) < 12 && rounds < 40) {
        SCOPED_TRACE(rounds);
        ++rounds;
        db->Close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            CloseMonths();
        // Killed at a random moment; the last round runs to its end.
        if (rounds < 40) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms(random)));
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
        db->Open(file);
        EXPECT_EQ(DaoSelectString(db, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        ExpectCostedMonthsPriced();
        if (HasFailure())
            break;
    }
    // The year gets costed in the end, kills or not.
    EXPECT_EQ(GetLastCostedMonth(db), 12) << rounds << " rounds";
}

} // namespace
