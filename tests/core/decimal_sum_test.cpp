#include "core/text/decimal_sum.h"

#include "core/text/number_text.h"

#include <utility>

#include <gtest/gtest.h>

TEST(DecimalSum, AddsAsDecimalsRoundingHalfAwayFromZero)
{
    const struct
    {
        const char* total;
        const char* add;
        int scale;
        int decimals;
        const char* sum;
    } cases[] = {
        {"", "12.345", 0, 2, "12.35"}, // 12.345 is no binary fraction: still up
        {"12.35", "0.005", 0, 2, "12.36"},
        {"", "1500", 2, 2, "15"},      // a hundredth of the source
        {"1", "1", 6, 6, "1.000001"},
        {"10", "-10", 0, 2, ""},       // zero is the empty text
        {"0.004", "", 0, 2, ""},
        {"", "-1.005", 0, 2, "-1.01"}, // away from zero below it too
        {"2.5", "", 0, 0, "3"},
        {"-2.5", "", 0, 0, "-3"},
        {"1.20", "0.30", 0, 2, "1.5"}, // no trailing zeros, no bare point
        {"-", ".", 0, 2, ""},          // numbers being typed count as 0
        {"10000000.005", "", 0, 2, "10000000.01"},
        {"123456789012345678.125", "0.005", 0, 2, "123456789012345678.13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalSum::Add(QString::fromLatin1(c.total), QString::fromLatin1(c.add), c.scale, c.decimals),
                  QString::fromLatin1(c.sum))
            << c.total << " + " << c.add;
}

TEST(DecimalSum, TotalGivesWhatAddGivesStepByStep)
{
    // Each start summed with every add in turn, at a few scales and
    // decimals; the sums that leave the exact range (over 36 digits) and
    // come back into it included.
    // Sums near 18 digits, where the totals leave and re-enter 64 bits.
    const char* starts[] = {"",
                            "1.50",
                            "12.345",
                            "-0.005",
                            "0012.30",
                            "999999999999999999999999999999999999",
                            "0.000000000000000000000000000000000001",
                            "999999999999999999",
                            "-99999999999999999.9"};
    const char* adds[] = {"12.345",
                          "0.005",
                          "",
                          "-1.005",
                          "1500",
                          "-",
                          ".",
                          "100000000000000000000000000000000000",
                          "0.1234567",
                          "99999999999999999999999999999999999999",
                          "-12.345",
                          "1e3",
                          "0.000000000000000005",
                          "-999999999999999999",
                          "9999999999999999999",
                          "0.5"};
    for (const char* start : starts) {
        for (const auto& [scale, decimals] : {std::pair{0, 2}, std::pair{2, 2}, std::pair{1, 0}, std::pair{0, 6}}) {
            DecimalSum::Total total(QString::fromLatin1(start));
            DecimalSum::Total plain(QString::fromLatin1(start));
            QString text = QString::fromLatin1(start);
            for (const char* add : adds) {
                const QString a = QString::fromLatin1(add);
                if (!IsNumberText(a, 0, 0))
                    continue; // never summed
                text = DecimalSum::Add(text, a, scale, decimals);
                total.Add(a, scale, decimals);
                DecimalSum::Number n;
                if (DecimalSum::ParsePlain(QLatin1StringView(add), &n))
                    plain.Add(n, scale, decimals);
                else
                    plain.Add(a, scale, decimals);
                ASSERT_EQ(total.Text(), text) << start << " + " << add << " at " << scale << "/" << decimals;
                ASSERT_EQ(plain.Text(), text) << start << " + " << add << " at " << scale << "/" << decimals;
            }
        }
    }
    // Until the first sum the text is kept as given; a text is no number.
    EXPECT_EQ(DecimalSum::Total(u"1.50").Text(), QStringLiteral("1.50"));
    EXPECT_FALSE(DecimalSum::Total(u"名称").IsNumber());
    DecimalSum::Number n;
    EXPECT_FALSE(DecimalSum::ParsePlain(QLatin1StringView("1.2.3"), &n));
    EXPECT_FALSE(DecimalSum::ParsePlain(QLatin1StringView("1-2"), &n));
    EXPECT_FALSE(DecimalSum::ParsePlain(QLatin1StringView("12 "), &n));
}

TEST(DecimalSum, ParsePlainReadsWhatParseReads)
{
    // Leading zeros, zeros after the point before and after a digit, signs,
    // bare points, and the 36-digit limit on both sides of it.
    const QString digits36 = QString(36, u'9');
    const QString fraction36 = QStringLiteral("0.") + QString(35, u'0') + u'1';
    const QString texts[] = {
        QString(), QStringLiteral("-"), QStringLiteral("."), QStringLiteral("-."), QStringLiteral("0"),
        QStringLiteral("0.0"), QStringLiteral("00.10"), QStringLiteral("1.05"), QStringLiteral("0.05"),
        QStringLiteral("-0.050"), QStringLiteral("1200"), QStringLiteral("1200.00"), QStringLiteral("-12345.67"),
        QStringLiteral(".5"), QStringLiteral("5."), digits36, digits36 + u'9',
        QStringLiteral("-") + digits36 + QStringLiteral(".000"), fraction36, fraction36 + u'1',
        QStringLiteral("1.") + QString(35, u'0') + u'1', QStringLiteral("1.") + QString(34, u'0') + u'1',
        // 19 and 20 bytes, either side of what 64 bits read.
        QStringLiteral("9999999999999999999"), QStringLiteral("99999999999999999999"),
        QStringLiteral("-999999999999999999"), QStringLiteral("1.00000000000000001"),
        QStringLiteral("0.00000000000000000"), QStringLiteral("0.000000000000000001")};
    for (const QString& text : texts) {
        DecimalSum::Number parsed, plain;
        const bool parsedOk = DecimalSum::Parse(text, &parsed);
        const QByteArray latin = text.toLatin1();
        ASSERT_EQ(DecimalSum::ParsePlain(QLatin1StringView(latin), &plain), parsedOk) << qPrintable(text);
        if (!parsedOk)
            continue;
        EXPECT_TRUE(plain.mantissa == parsed.mantissa) << qPrintable(text);
        EXPECT_EQ(plain.fraction, parsed.fraction) << qPrintable(text);
        EXPECT_EQ(plain.digits, parsed.digits) << qPrintable(text);
    }
}
