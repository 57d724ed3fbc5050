#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Reads a text file line by line, holding no more of it than one line and
// one block read ahead, so that a file of one endless line costs no more
// than a line of the bound. A line ends at a line feed, a carriage return
// or both in that order; empty lines are lines too, so that line numbers
// are those an editor shows.
class CBoundedLineReader
{
public:
    enum class Status {
        Line,    // a line was read
        End,     // the file has no more lines
        TooLong, // the line is longer than the bound (LineNumber() names it)
        Failed,  // the device could not be read
    };

    CBoundedLineReader(QIODevice& device, qsizetype maxBytes);

    // The next line without its line end. After TooLong or Failed the
    // reader gives nothing more.
    Status Next(QByteArray* line);
    // The number, from 1, of the line Next read or refused last.
    qint64 LineNumber() const { return m_line; }
    // What an import of the file at path says when Next gave TooLong or
    // Failed: the line and the bound, or the file that cannot be read.
    QString RefusalText(const QString& path) const;

private:
    // Reads the next block after what is left of the buffer; false at the
    // end of the device or on a failure (m_failed).
    bool Fill();

    QIODevice& m_device;
    qsizetype m_max;
    QByteArray m_buffer;
    qsizetype m_pos = 0; // the first byte not yet returned
    qint64 m_line = 0;
    bool m_skipLineFeed = false; // the last line ended at a carriage return
    bool m_tooLong = false;
    bool m_failed = false;
};
