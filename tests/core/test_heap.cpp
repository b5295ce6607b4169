#include "TestSupport.h"
#include "core/Heap.h"
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long faultsSoFar()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}

// Takes a block, writes every page of it and gives it back; returns the page
// faults the writing cost.
long faultsOfBlock(size_t bytes)
{
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    auto *p = static_cast<volatile char *>(std::malloc(bytes));
    if (!p)
        return -1;
    const long before = faultsSoFar();
    for (size_t at = 0; at < bytes; at += page)
        p[at] = 1;
    const long faults = faultsSoFar() - before;
    std::free(const_cast<char *>(p));
    return faults;
}

} // namespace

class TestHeap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("the sanitizer's allocator stands in for the C library's heap");
#endif
    }

    // Runs first: nothing this size has been taken in the process before.
    void aReserveIsWrittenBeforeTheBlocksThatUseIt()
    {
        const size_t bytes = size_t(20) << 20;
        heap::reserve(bytes + (size_t(2) << 20));
        const long faults = faultsOfBlock(bytes);
        QVERIFY2(faults >= 0, "the block was not given");
        // Without the reserve each of its 5,120 pages would fault.
        QVERIFY2(faults < 64, qPrintable(QStringLiteral("%1 page faults").arg(faults)));
    }

    // A block larger than the C library would by default serve from the heap
    // after the program's start: it would go to a mapping of its own and back.
    void aFreedBlockIsTakenAgainFromPagesWrittenBefore()
    {
        const size_t bytes = size_t(24) << 20;
        faultsOfBlock(bytes);
        const long again = faultsOfBlock(bytes);
        QVERIFY2(again >= 0, "the block was not given");
        QVERIFY2(again < 64, qPrintable(QStringLiteral("%1 page faults for %2 pages written before")
                                            .arg(again)
                                            .arg(bytes / size_t(::sysconf(_SC_PAGESIZE)))));
    }
};

ARDVALE_TEST_MAIN(TestHeap)
#include "test_heap.moc"
