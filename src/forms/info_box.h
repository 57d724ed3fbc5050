#pragma once

#include <QString>
#include <QStringList>

// The main frame's information box as the documents see it: a list of
// message lines that an operation with many findings clears and then fills,
// one line per finding. The user interface provides the box of the main
// frame (IFormHost::InfoBox); without a window a document keeps its lines in
// a CInfoBoxLines of its own.
class IInfoBox
{
public:
    virtual ~IInfoBox() = default;
    virtual void Clear() = 0;
    virtual void AddLine(const QString& line) = 0;
};

// An information box that only keeps its lines.
class CInfoBoxLines final : public IInfoBox
{
public:
    void Clear() override { m_aLines.clear(); }
    void AddLine(const QString& line) override { m_aLines.append(line); }
    const QStringList& Lines() const { return m_aLines; }

private:
    QStringList m_aLines;
};
