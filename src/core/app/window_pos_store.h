#pragma once

#include <QList>

class CDaoDatabase;

// A window rectangle in screen pixels, right and bottom exclusive.
struct KvWinRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const KvWinRect&) const = default;
};

// The frame sizes the default placement needs: dialog-frame width and height
// and the caption height, plus the screen height.
struct KvFrameMetrics
{
    int frameX = 0;
    int frameY = 0;
    int caption = 0;
    int screenHeight = 0;
};

// Remembered screen positions of dialogs, per dialog id. Filled from the
// settings database at start-up (group 9001: item = id, value "l t r b"),
// updated by the dialogs while the program runs and written back at exit.
class CWindowPosStore
{
public:
    // Replaces the content by the stored rows; 0 and no change when the
    // database is not open. Returns the number of entries.
    int Load(CDaoDatabase* settings);
    // Writes the entries back: a stored row is rewritten only when its
    // top-left corner moved, a new id adds a row, other rows stay.
    void Save(CDaoDatabase* settings);

    // Index of the id with its rectangle, or -1.
    int Find(int id, KvWinRect* out = nullptr) const;
    // Replaces or appends the id's rectangle.
    void Store(int id, const KvWinRect& rect);
    // The stored top-left corner with the window's own size; false when the
    // id has no entry.
    bool Restore(int id, KvWinRect& window) const;

    int Count() const { return int(m_ids.size()); }

    // Default placement of a window without a stored position, relative to
    // its owner: 10 inside the owner's lower right corner, 11 centred just
    // below the owner (pulled up onto the screen); other types keep it.
    static KvWinRect PlaceRect(int type, const KvWinRect& window, const KvWinRect& owner,
                               const KvFrameMetrics& metrics);

private:
    QList<unsigned> m_ids;
    QList<KvWinRect> m_rects;
};
