/*
 * QTest cases for paging::window. From a row count, a one-based page number and a page size, it
 * derives the page count, the zero-based first row index, the number of rows shown, the one-based
 * from/to range and the previous/next flags. Each data row traces one case, and QTEST compares
 * every Window field with its column of the same name.
 */
#include "util/paging.h"

#include <QTest>

using namespace velmora;

class TestPaging : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void window_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        // With no rows there are zero pages and from and to are both 0, even on page 1.
        QTest::newRow("nothing") << 0 << 1 << 10 << 0 << 0 << 0 << 0 << 0 << false << false;
        QTest::newRow("one page, not full") << 7 << 1 << 10 << 1 << 0 << 7 << 1 << 7 << false << false;
        QTest::newRow("exactly one page") << 10 << 1 << 10 << 1 << 0 << 10 << 1 << 10 << false << false;
        QTest::newRow("first of three") << 21 << 1 << 10 << 3 << 0 << 10 << 1 << 10 << false << true;
        // 21 rows of size 10 make three pages. Page 3 starts at index 20 and shows one row,
        // numbered 21 to 21.
        QTest::newRow("last, one row") << 21 << 3 << 10 << 3 << 20 << 1 << 21 << 21 << true << false;
        // The only row of the last page deleted: the page stays, empty, until the user moves.
        QTest::newRow("past the end") << 20 << 3 << 10 << 2 << 20 << 0 << 0 << 20 << true << false;
        // 12 rows of size 5 give three pages. Page 2 starts at index 5, shows rows 6 to 10 and has
        // both neighbours.
        QTest::newRow("size 5") << 12 << 2 << 5 << 3 << 5 << 5 << 6 << 10 << true << true;
    }
    void window()
    {
        QFETCH(int, count);
        QFETCH(int, page);
        QFETCH(int, size);
        const paging::Window w = paging::window(count, page, size);
        // QTEST reads the expected value from the current data row's column of that name.
        QTEST(w.pages, "pages");
        QTEST(w.first, "first");
        QTEST(w.shown, "shown");
        QTEST(w.from, "from");
        QTEST(w.to, "to");
        QTEST(w.hasPrevious, "previous");
        QTEST(w.hasNext, "next");
    }
};

QTEST_MAIN(TestPaging)
#include "test_paging.moc"
