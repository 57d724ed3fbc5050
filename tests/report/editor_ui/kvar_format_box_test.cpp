#include "report/editor_ui/kvar_format_box.h"

#include <QComboBox>
#include <QFont>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A box as the format bar makes one, of either kind.
template <class Box>
void Fill(Box& box, const QStringList& entries, int pixels, bool editable)
{
    QFont font;
    font.setPixelSize(pixels);
    box.setEditable(editable);
    box.setFont(font);
    box.addItems(entries);
}

} // namespace

// Shared hints are the hints the box would measure itself: for the same
// entries again, after its entries change, and in another font.
TEST(FormatBoxTest, HintsAreThoseAPlainBoxMeasures)
{
    const QStringList names{QStringLiteral("宋体"), QStringLiteral("A rather long family name of a font"),
                            QStringLiteral("黑体")};
    struct Case
    {
        QStringList entries;
        int pixels;
        bool editable;
    };
    const Case cases[] = {
        {names, 12, true}, {names, 12, true}, {names.mid(0, 1), 12, true}, {names, 20, true}, {names, 12, false}};
    for (const Case& c : cases) {
        CKvarFormatBox shared(nullptr);
        QComboBox plain;
        Fill(shared, c.entries, c.pixels, c.editable);
        Fill(plain, c.entries, c.pixels, c.editable);
        EXPECT_EQ(shared.sizeHint(), plain.sizeHint()) << c.entries.size() << ' ' << c.pixels;
        EXPECT_EQ(shared.minimumSizeHint(), plain.minimumSizeHint()) << c.entries.size() << ' ' << c.pixels;
    }
    // A box asked before its entries come measures them when they come.
    CKvarFormatBox late(nullptr);
    QComboBox plain;
    Fill(late, {}, 12, true);
    Fill(plain, names, 12, true);
    const QSize empty = late.sizeHint();
    late.addItems(names);
    EXPECT_EQ(late.sizeHint(), plain.sizeHint());
    EXPECT_GT(late.sizeHint().width(), empty.width());
}
