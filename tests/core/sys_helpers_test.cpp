/*
 * Exercises small platform helpers through their public calls. The registry cases write to a real
 * INI-backed store below a random path, while the text and line cases read from memory buffers or
 * from a device that fails on purpose. ReadLines flattens a whole run of the line reader into a
 * list of strings, so that one comparison covers lines, numbers and the way the reading ended.
 */
#include "core/sys/bounded_line_reader.h"
#include "core/sys/host_names.h"
#include "core/sys/registry_key.h"
#include "core/sys/string_array_ex.h"
#include "core/sys/text_file_fields.h"

#include "qstring_printer.h"

#include <QBuffer>
#include <QSettings>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A key path of its own for every test, so that runs in parallel do not
// meet; removed from the store at the end.
class ScratchKey
{
public:
    // Id128 prints the UUID as 32 hex digits without braces or hyphens, so it forms one plain path
    // segment in both spellings of the key.
    ScratchKey() : m_id(QUuid::createUuid().toString(QUuid::Id128)) {}
    ~ScratchKey()
    {
        // Works on the store file itself, where the root's name is the first segment and "/"
        // separates groups. Path() gives the same key with backslashes and without the root, so
        // the two spellings must change together. Removing a group takes its subkeys along, such
        // as the "KvListCtrl\窗口" key of the round trip.
        QSettings s(RegistryStorePath(), QSettings::IniFormat);
        s.remove(QStringLiteral("HKEY_CURRENT_USER/Software/RoVuruv/Test/") + m_id);
    }
    QString Path() const { return QStringLiteral("Software\\RoVuruv\\Test\\") + m_id; }

private:
    QString m_id;
};

TEST(RegistryKey, MissingKeysAndValues)
{
    // Declared before the keys, so it is destroyed after them and the clean-up runs when no key
    // object is left.
    const ScratchKey scratch;
    const QString path = scratch.Path();
    CRegistryKey key;
    EXPECT_EQ(key.Open(RegistryRoot::CurrentUser, path), CRegistryKey::kNotFound);
    EXPECT_FALSE(key.IsOpen());
    // A marker: neither the query on a closed key nor the one for a missing value may touch the
    // output, so it still reads "keep" further down.
    QString out = QStringLiteral("keep");
    EXPECT_EQ(key.QueryString(out, QStringLiteral("x")), CRegistryKey::kInvalidHandle);
    EXPECT_EQ(key.SetValue(QStringLiteral("v"), QStringLiteral("x")), CRegistryKey::kInvalidHandle);

    ASSERT_EQ(key.Create(RegistryRoot::CurrentUser, path), CRegistryKey::kSuccess);
    EXPECT_EQ(key.QueryString(out, QStringLiteral("x")), CRegistryKey::kNotFound);
    EXPECT_EQ(out, QStringLiteral("keep"));

    QStringList values{QStringLiteral("old")}, names{QStringLiteral("old")};
    EXPECT_EQ(key.EnumValues(values, names, QString()), CRegistryKey::kSuccess);   // created, no values
    EXPECT_TRUE(values.isEmpty());
    EXPECT_TRUE(names.isEmpty());
    // Filled again, because the enumeration has to empty both lists even when it returns
    // kNotFound.
    values = names = QStringList{QStringLiteral("old")};
    EXPECT_EQ(key.EnumValues(values, names, QStringLiteral("missing")), CRegistryKey::kNotFound);
    EXPECT_TRUE(values.isEmpty());
    EXPECT_TRUE(names.isEmpty());

    // A created key without values can be opened again.
    CRegistryKey again;
    EXPECT_EQ(again.Open(RegistryRoot::CurrentUser, path), CRegistryKey::kSuccess);
}

TEST(RegistryKey, ValuesRoundTrip)
{
    const ScratchKey scratch;
    const QString path = scratch.Path();
    {
        // The inner scope ends the writing key before another object opens the path, so the values
        // must come back through the store.
        CRegistryKey key;
        ASSERT_EQ(key.Create(RegistryRoot::CurrentUser, path + QStringLiteral("\\KvListCtrl\\窗口")),
                  CRegistryKey::kSuccess);
        // The data comes first and the value's name second: "北京" is stored under the name "1".
        EXPECT_EQ(key.SetValue(QStringLiteral("北京"), QStringLiteral("1")), CRegistryKey::kSuccess);
        // "=", ";" and blanks have a meaning of their own in INI text, so this value shows that
        // they survive storing.
        EXPECT_EQ(key.SetValue(QStringLiteral("a=b; c"), QStringLiteral("2")), CRegistryKey::kSuccess);
    }
    CRegistryKey key;
    // Opened one level higher and with a forward slash, so both separators must lead to the same
    // key; the last level is then given to EnumValues as a subkey.
    ASSERT_EQ(key.Open(RegistryRoot::CurrentUser, path + QStringLiteral("/KvListCtrl")), CRegistryKey::kSuccess);
    QStringList values, names;
    EXPECT_EQ(key.EnumValues(values, names, QStringLiteral("窗口")), CRegistryKey::kSuccess);
    EXPECT_EQ(names, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(values, (QStringList{QStringLiteral("北京"), QStringLiteral("a=b; c")}));

    // The roots are apart.
    CRegistryKey other;
    EXPECT_EQ(other.Open(RegistryRoot::ClassesRoot, path), CRegistryKey::kNotFound);
}

TEST(TextFileFields, SkipsSeparatorRuns)
{
    // "A" and "B" are each followed by a separator, so their calls return false. The third call
    // finds nothing more, returns true and empties the output.
    QByteArray bytes("A\t\tB\n");
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const QString seps = QStringLiteral("\t\r\n");
    QString out;
    EXPECT_FALSE(ReadTextField(buffer, out, seps));
    EXPECT_EQ(out, QStringLiteral("A"));
    EXPECT_FALSE(ReadTextField(buffer, out, seps));
    EXPECT_EQ(out, QStringLiteral("B"));
    EXPECT_TRUE(ReadTextField(buffer, out, seps));
    EXPECT_EQ(out, QString());
}

TEST(TextFileFields, GbkRoundTripAndLastField)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    WriteTextField(buffer, QStringLiteral("癩奫"), QStringLiteral("\t"));   // second bytes "]" and "["
    WriteTextField(buffer, QStringLiteral("x"), QString());
    buffer.close();
    EXPECT_EQ(bytes, QByteArray("\xB0\x5D\x8A\x5B\tx"));

    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    QString out;
    // "]" and "[" are separators here and also the second bytes of the two characters. A search
    // byte by byte would cut the first character after \xB0, so double-byte characters must be
    // stepped over whole.
    EXPECT_FALSE(ReadTextField(buffer, out, QStringLiteral("\t][")));
    EXPECT_EQ(out, QStringLiteral("癩奫"));
    // True means that the data ran out, not that there was no field; a caller has to use the
    // output before it stops.
    EXPECT_TRUE(ReadTextField(buffer, out, QStringLiteral("\t][")));
    EXPECT_EQ(out, QStringLiteral("x"));   // a last field without a separator
}

namespace {

// Every line the reader gives, "<number>:<line>", then how it ended.
QStringList ReadLines(const QByteArray& bytes, qsizetype max)
{
    // QBuffer wants a modifiable array and keeps a pointer to it, so the copy has to outlive the
    // buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
    CBoundedLineReader reader(buffer, max);
    QStringList out;
    QByteArray line;
    for (;;) {
        // A break leaves only the switch and falls to the return below it; the continue of the
        // Line case is what keeps the loop going.
        switch (reader.Next(&line)) {
        case CBoundedLineReader::Status::Line:
            out << QStringLiteral("%1:%2").arg(reader.LineNumber()).arg(QString::fromLatin1(line));
            continue;
        case CBoundedLineReader::Status::End: out << QStringLiteral("end"); break;
        case CBoundedLineReader::Status::TooLong:
            out << QStringLiteral("too long at %1").arg(reader.LineNumber());
            break;
        case CBoundedLineReader::Status::Failed: out << QStringLiteral("failed"); break;
        }
        return out;
    }
}

// A device whose reads fail after its first bytes.
class FailingDevice final : public QIODevice
{
protected:
    qint64 readData(char* data, qint64 max) override
    {
        // The first read gives "a\nb", one whole line and the start of another; every later one
        // reports an error.
        if (m_given)
            return -1;
        m_given = true;
        const qint64 n = qMin<qint64>(max, 3);
        memcpy(data, "a\nb", size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool m_given = false;
};

} // namespace

TEST(BoundedLineReader, LinesEndAtLineFeedsCarriageReturnsOrBoth)
{
    const struct
    {
        const char* label;
        QByteArray bytes;
        qsizetype max;
        QStringList lines;
    } cases[] = {
        {"empty file", "", 4, {"end"}},
        {"every kind of line end, empty lines counted", "a\r\nb\rc\n\nd", 4, {"1:a", "2:b", "3:c", "4:", "5:d", "end"}},
        {"CR LF at the end", "ab\r\n", 4, {"1:ab", "end"}},
        {"two CRs are two lines", "a\r\r\nb", 4, {"1:a", "2:", "3:b", "end"}},
        {"a line as long as the bound", "abcd\nx", 4, {"1:abcd", "2:x", "end"}},
        {"a longer one, named", "abcd\nabcde\nx", 4, {"1:abcd", "too long at 2"}},
        {"the longer one last, without its end", "ab\nabcde", 4, {"1:ab", "too long at 2"}},
    };
    // The bound counts the bytes without the line end: with 4, "abcd" passes and "abcde" is
    // refused.
    for (const auto& c : cases)
        EXPECT_EQ(ReadLines(c.bytes, c.max), c.lines) << c.label;

    // Lines across the blocks the reader takes from the device, a CR LF
    // split between two of them, and an endless line refused as soon as it
    // passed the bound.
    const QByteArray first(16 * 1024 - 1, 'x');
    const QByteArray second(40, 'y');
    EXPECT_EQ(ReadLines(first + "\r\n" + second + "\n", 20000),
              (QStringList{"1:" + QString::fromLatin1(first), "2:" + QString::fromLatin1(second), "end"}));
    EXPECT_EQ(ReadLines("a\n" + QByteArray(1 << 20, 'z'), 100), (QStringList{"1:a", "too long at 2"}));
}

TEST(BoundedLineReader, AFailedReadEndsTheReading)
{
    FailingDevice device;
    // Unbuffered keeps QIODevice's own read buffer out of the way, so the reader meets the error
    // as readData reports it.
    ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    CBoundedLineReader reader(device, 10);
    QByteArray line;
    ASSERT_EQ(reader.Next(&line), CBoundedLineReader::Status::Line);
    EXPECT_EQ(line, QByteArray("a"));
    // The "b" already read is not handed out as a last line, since its rest is unknown.
    EXPECT_EQ(reader.Next(&line), CBoundedLineReader::Status::Failed);
    EXPECT_EQ(reader.RefusalText(QStringLiteral("/d/报表1.txt")), QStringLiteral("读取 “/d/报表1.txt” 失败！"));
}

TEST(StringArrayEx, CopiesAndClears)
{
    CStringArrayEx a;
    a << QStringLiteral("x") << QStringLiteral("y");
    CStringArrayEx b(a);
    CStringArrayEx c;
    c.CopyFrom(a);
    a.ClearAll();
    // ClearAll empties the strings but keeps their number; both copies, made before it, keep "x"
    // and "y".
    EXPECT_EQ(a.size(), 2);
    EXPECT_TRUE(a[0].isEmpty() && a[1].isEmpty());
    EXPECT_EQ(b, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(c, b);
}

TEST(HostNames, AreReadable)
{
    EXPECT_FALSE(GetUserNameText().isEmpty());
    // Measured in UTF-8 bytes, not characters: six Chinese characters would already be 18.
    EXPECT_LE(GetComputerNameText().toUtf8().size(), 15);
}

} // namespace
