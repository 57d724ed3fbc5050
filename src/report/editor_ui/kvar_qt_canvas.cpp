#include "report/editor_ui/kvar_qt_canvas.h"

#include "report/editor_ui/kvar_bounded_cache.h"
#include "ui/print/print_font.h"
#include "ui/sys/colours.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPair>
#include <QPalette>
#include <QPen>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A character state as a key: the face and the rest packed in a number.
using StateKey = QPair<QString, quint64>;

StateKey KeyOf(const LogFont& f)
{
    const quint64 packed = (quint64(quint32(f.lfHeight)) << 32) | (quint64(quint32(f.lfWeight) & 0xFFFFF) << 3)
                           | (f.lfItalic ? 1 : 0) | (f.lfUnderline ? 2 : 0) | (f.lfStrikeOut ? 4 : 0);
    return {f.lfFaceName, packed};
}

// Enough for every state a screen shows; a sheet with more starts over.
constexpr int kMaxCachedFonts = 1024;

// A character's outline in a font, its origin on the baseline at the
// character's left, with the rectangle its control points span; a report's
// cut characters are few and repeat, so they are made once. A larger set
// starts over.
struct KvarGlyphOutline
{
    QPainterPath path;
    QRectF bounds;
};

const KvarGlyphOutline& OutlineOf(const KvarCachedFont& font, const QString& grapheme)
{
    static CKvarBoundedCache<QPair<quint32, QString>, KvarGlyphOutline> cache(4096);
    return cache.Get({font.serial, grapheme}, [&] {
        KvarGlyphOutline outline;
        outline.path.addText(QPointF(0, 0), font.font, grapheme);
        outline.bounds = outline.path.controlPointRect();
        return outline;
    });
}

// Where a text's characters end when it is laid out whole in a font: for
// each grapheme its end in the text and the distance of that end from the
// text's start. A report repeats its texts (a column's numbers, its
// headings), so each is laid out once; a larger set starts over.
struct KvarTextStop
{
    qsizetype end;
    double x;
};

const QList<KvarTextStop>& StopsOf(const KvarCachedFont& font, const QString& text)
{
    static CKvarBoundedCache<QPair<quint32, QString>, QList<KvarTextStop>> cache(8192);
    return cache.Get({font.serial, text}, [&] {
        QList<KvarTextStop> stops;
        QTextLayout layout(text, font.font);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        const QTextLine shaped = layout.createLine();
        layout.endLayout();
        if (shaped.isValid()) {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
            for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary())
                stops.append({end, shaped.cursorToX(int(end))});
        }
        return stops;
    });
}

// The glyphs a text is drawn with in a font, laid out as drawing the text
// lays it out, their baseline ascent below the origin. A report repeats its
// texts, so each is laid out once and its glyphs drawn again. Only a text
// written left to right whose every character is one glyph of its own (no
// cluster a page would keep as its characters, no surrogate pair), in a
// font without lines drawn with it, is drawn so; plain is false for others.
struct KvarShapedText
{
    QList<QGlyphRun> runs;
    qreal ascent = 0;
    bool plain = false;
};

const KvarShapedText& ShapedOf(const KvarCachedFont& font, const QString& text)
{
    static CKvarBoundedCache<QPair<quint32, QString>, KvarShapedText> cache(8192);
    return cache.Get({font.serial, text}, [&] {
        KvarShapedText shaped;
        const auto leftToRightAlone = [](QChar c) {
            const QChar::Direction d = c.direction();
            return !c.isSurrogate() && d != QChar::DirR && d != QChar::DirAL && d != QChar::DirRLE && d != QChar::DirRLO
                   && d != QChar::DirRLI && d != QChar::DirFSI;
        };
        if (font.font.underline() || font.font.strikeOut() || font.font.overline() || font.font.pixelSize() <= 0
            || !std::all_of(text.cbegin(), text.cend(), leftToRightAlone))
            return shaped;
        QTextLayout layout(text, font.font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid())
            return shaped;
        shaped.runs = line.glyphRuns();
        qsizetype glyphs = 0;
        for (const QGlyphRun& run : std::as_const(shaped.runs))
            glyphs += run.glyphIndexes().size();
        shaped.ascent = line.ascent();
        shaped.plain = glyphs == text.size();
        return shaped;
    });
}

// The rectangle a text's ink stays in when it is drawn from the origin on
// its baseline in a font: its outlines' control points span it, so no
// part of a character lies outside. Kept as a text's stops are.
const QRectF& InkOf(const KvarCachedFont& font, const QString& text)
{
    static CKvarBoundedCache<QPair<quint32, QString>, QRectF> cache(8192);
    return cache.Get({font.serial, text}, [&] {
        QPainterPath outline;
        outline.addText(QPointF(0, 0), font.font, text);
        return outline.controlPointRect();
    });
}

} // namespace

const KvarCachedFont& KvarFontFor(const LogFont& state)
{
    static CKvarBoundedCache<StateKey, std::shared_ptr<KvarCachedFont>> cache(kMaxCachedFonts);
    static LogFont last;
    static std::shared_ptr<KvarCachedFont> lastFont;
    if (lastFont && last.lfHeight == state.lfHeight && last.lfWeight == state.lfWeight
        && last.lfItalic == state.lfItalic && last.lfUnderline == state.lfUnderline
        && last.lfStrikeOut == state.lfStrikeOut && last.lfFaceName == state.lfFaceName)
        return *lastFont;
    lastFont = cache.Get(KeyOf(state), [&] {
        QFont font = MakePrintFont(state, std::abs(state.lfHeight));
        auto made = std::make_shared<KvarCachedFont>(KvarCachedFont{font, QFontMetrics(font), 0, 0});
        made->height = made->metrics.height();
        made->ascent = made->metrics.ascent();
        static quint32 serials = 0;
        made->serial = ++serials;
        return made;
    });
    last = state;
    return *lastFont;
}

CKvarQtCanvas::CKvarQtCanvas(QPainter& painter, Page page) : m_painter(painter)
{
    // Pages (the printer, the preview's recording) keep a text layer; the
    // screen and images do not.
    const QPaintDevice* device = painter.device();
    const int type = device ? device->devType() : QInternal::Widget;
    m_paged = type != QInternal::Widget && type != QInternal::Image && type != QInternal::Pixmap;
    m_printer = type == QInternal::Printer;
    // A fill inside an earlier one of its colour with nothing drawn between
    // adds nothing; the canvas skips it only where every fill covers what
    // lies beneath (a page drawn through this canvas alone).
    m_trackCover =
        m_paged && painter.opacity() >= 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    m_blankPage = m_trackCover && page == Page::Blank;
    m_holdRuns = m_printer && m_trackCover;
    const QSize pageSize = device ? QSize(device->width(), device->height()) : QSize();
    if (m_blankPage)
        m_pageInk = CKvarPageInk(pageSize);
    if (m_holdRuns) {
        m_heldBoxes = CKvarPageInk(pageSize);
        m_heldInk = CKvarPageInk(pageSize);
    }
    const QPalette palette = QGuiApplication::palette();
    m_colours[Window] = KvRgb(255, 255, 255);
    m_colours[WindowText] = KvRgb(0, 0, 0);
    m_colours[ButtonFace] = ToColorRef(palette.color(QPalette::Button));
    m_colours[Highlight] = ToColorRef(palette.color(QPalette::Highlight));
}

CKvarQtCanvas::~CKvarQtCanvas()
{
    // A painter ended before the canvas keeps nothing to give back; one
    // the canvas never changed nor owes a drawing is not touched.
    if ((!m_stateLent && m_heldFills.isEmpty() && m_heldRuns.isEmpty()) || !m_painter.isActive())
        return;
    DrawHeld();
    if (m_stateLent) {
        m_painter.setPen(m_lentPen);
        m_painter.setBrush(m_lentBrush);
        m_painter.setFont(m_lentFont);
    }
}

void CKvarQtCanvas::LendState()
{
    if (m_stateLent)
        return;
    m_stateLent = true;
    m_lentPen = m_painter.pen();
    m_lentBrush = m_painter.brush();
    m_lentFont = m_painter.font();
}

bool CKvarQtCanvas::IsPaper(ColorRef colour) const
{
    return (colour & 0xFFFFFF) == (m_colours[Window] & 0xFFFFFF);
}

bool CKvarQtCanvas::PaperOnPaper(const QRect& rect, ColorRef colour) const
{
    return m_blankPage && IsPaper(colour) && !m_pageInk.Touches(rect);
}

void CKvarQtCanvas::DrawHeld()
{
    DrawHeldFills();
    DrawHeldRuns();
}

void CKvarQtCanvas::DrawHeldRuns()
{
    if (m_heldRuns.isEmpty())
        return;
    LendState();
    QList<KvarBoxedInk> places;
    places.reserve(m_heldRuns.size());
    for (const HeldRun& run : std::as_const(m_heldRuns))
        places.append(run.place);
    const QList<QRect> clip = KvarJoinedClip(places);
    if (clip.size() == 1) {
        m_painter.setClipRect(clip.first());
    } else {
        QPainterPath rects;
        rects.setFillRule(Qt::WindingFill);
        for (const QRect& rect : clip)
            rects.addRect(rect);
        m_painter.setClipPath(rects);
    }
    // The font and the pen set again only where they change.
    quint32 font = 0;
    ColorRef colour = 0;
    for (qsizetype i = 0; i < m_heldRuns.size(); ++i) {
        const HeldRun& run = m_heldRuns.at(i);
        if (i == 0 || run.font.serial != font)
            m_painter.setFont(run.font.font);
        if (i == 0 || run.fore != colour)
            m_painter.setPen(ToQColor(run.fore));
        font = run.font.serial;
        colour = run.fore;
        if (!run.pieces.text.isEmpty())
            DrawText(run.pieces.at, run.pieces.text, run.font);
        if (!run.pieces.shapes.isEmpty())
            m_painter.fillPath(run.pieces.shapes, ToQColor(run.fore));
    }
    m_painter.setClipping(false);
    m_heldRuns.clear();
    m_heldBoxes.Clear();
    m_heldInk.Clear();
}

void CKvarQtCanvas::DrawHeldFills()
{
    if (m_heldFills.isEmpty())
        return;
    LendState();
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(ToQColor(m_heldColour));
    QList<QRect> held;
    held.swap(m_heldFills);
    // Each rectangle a shape of its own, as a viewer draws a lone thin
    // rectangle on whole pixels.
    for (const QRect& rect : KvarMergedRects(std::move(held)))
        m_painter.drawRect(rect);
}

int CKvarQtCanvas::TextWidth(const QString& text, const LogFont& font)
{
    return m_measurer.TextWidth(text, font);
}

int CKvarQtCanvas::TextHeight(const LogFont& font)
{
    return m_measurer.TextHeight(font);
}

ColorRef CKvarQtCanvas::System(SysColour which)
{
    return m_colours[which];
}

ColorRef CKvarQtCanvas::Inverse(ColorRef colour)
{
    return InverseStandardColour(colour, false);
}

bool CKvarQtCanvas::FillChangesNothing(const QRect& rect, ColorRef colour) const
{
    if (!m_trackCover || (colour & 0xFFFFFF) != m_coverColour || !m_cover.contains(rect))
        return false;
    for (const QRect& ink : m_inkOverCover) {
        if (ink.intersects(rect))
            return false;
    }
    return true;
}

void CKvarQtCanvas::NoteCover(const QRect& rect, ColorRef colour)
{
    m_cover = rect;
    m_coverColour = colour & 0xFFFFFF;
    m_inkOverCover.clear();
}

void CKvarQtCanvas::NoteInk(const QRect& rect)
{
    if (m_cover.intersects(rect))
        m_inkOverCover.append(rect);
    if (m_blankPage)
        m_pageInk.Note(rect);
}

void CKvarQtCanvas::FillRect(const QRect& rect, ColorRef colour)
{
    if (rect.width() <= 0 || rect.height() <= 0 || PaperOnPaper(rect, colour) || FillChangesNothing(rect, colour))
        return;
    DrawHeldRuns();
    if (m_trackCover) {
        // Opaque fills of one colour may be drawn in any order: they wait
        // for a fill of another colour or anything else drawn.
        if ((colour & 0xFFFFFF) != m_heldColour)
            DrawHeldFills();
        m_heldFills.append(rect);
        m_heldColour = colour & 0xFFFFFF;
    } else {
        m_painter.fillRect(rect, ToQColor(colour));
    }
    NoteCover(rect, colour);
    if (m_blankPage && !IsPaper(colour))
        m_pageInk.Note(rect);
}

void CKvarQtCanvas::DrawRun(QPoint bottomLeft, const QString& text, int width, const LogFont& font, ColorRef fore,
                            ColorRef back, const QRect& clip)
{
    const KvarCachedFont& f = KvarFontFor(font);
    const QRect line(bottomLeft.x(), bottomLeft.y() - f.height, width, f.height);
    const QRect box = line.intersected(clip);
    if (box.isEmpty())
        return;
    DrawHeldFills();
    const QPointF baseline(bottomLeft.x(), bottomLeft.y() - f.height + f.ascent);
    // A run the clip leaves whole across, its line's middle shown, is text
    // whole: every character's middle lies in the clip.
    const bool wholeAcross = box.left() == line.left() && box.right() == line.right();
    const double middleY = line.y() + line.height() / 2.0;
    const bool lineInside = middleY >= box.top() && middleY < box.bottom() + 1;
    RunPieces pieces = m_paged && !(wholeAcross && lineInside) ? CutPieces(baseline, text, f, box, lineInside)
                                                               : RunPieces{text, baseline, {}};
    // On a printer a text whose ink keeps a pixel clear of the box's edges,
    // with no character painted as a shape, is drawn without the clip,
    // which would cut nothing of it.
    const bool clipped =
        !m_printer || !pieces.shapes.isEmpty()
        || (!pieces.text.isEmpty()
            && !QRectF(box).adjusted(1, 1, -1, -1).contains(InkOf(f, pieces.text).translated(pieces.at)));
    const bool backShown = !PaperOnPaper(box, back) && !FillChangesNothing(box, back);
    // Its text stays inside box, over the fill or the cover.
    NoteInk(box);
    if (m_holdRuns && !m_painter.hasClipping() && !backShown) {
        // A run cut by its box waits for the runs after it; its ink must not
        // reach another's box, nor theirs its own.
        QRect ink = box;
        if (clipped) {
            QRectF drawn = pieces.shapes.controlPointRect();
            if (!pieces.text.isEmpty())
                drawn |= InkOf(f, pieces.text).translated(pieces.at);
            ink = drawn.toAlignedRect();
        }
        if (m_heldInk.Touches(box) || m_heldBoxes.Touches(ink))
            DrawHeldRuns();
        if (clipped) {
            m_heldRuns.append({{box, ink}, std::move(pieces), f, fore});
            m_heldBoxes.Note(box);
            m_heldInk.Note(ink);
            return;
        }
    } else {
        DrawHeldRuns();
    }
    // Without a clip of its own before, the painter takes the run's clip
    // and drops it after; the pen and the font go back when the canvas ends.
    const bool saved = clipped && m_painter.hasClipping();
    if (saved)
        m_painter.save();
    else
        LendState();
    if (clipped)
        m_painter.setClipRect(box);
    if (backShown)
        m_painter.fillRect(box, ToQColor(back));
    m_painter.setFont(f.font);
    m_painter.setPen(ToQColor(fore));
    if (!pieces.text.isEmpty())
        DrawText(pieces.at, pieces.text, f);
    if (!pieces.shapes.isEmpty())
        m_painter.fillPath(pieces.shapes, ToQColor(fore));
    if (saved)
        m_painter.restore();
    else if (clipped)
        m_painter.setClipping(false);
}

void CKvarQtCanvas::DrawText(QPointF at, const QString& text, const KvarCachedFont& font)
{
    // A recording keeps a text as its characters, the screen shapes it as
    // fast: only a printer takes the glyphs laid out before.
    const KvarShapedText* shaped =
        m_printer && m_painter.layoutDirection() != Qt::RightToLeft ? &ShapedOf(font, text) : nullptr;
    if (!shaped || !shaped->plain) {
        m_painter.drawText(at, text);
        return;
    }
    for (const QGlyphRun& run : shaped->runs)
        m_painter.drawGlyphRun(QPointF(at.x(), at.y() - shaped->ascent), run);
}

CKvarQtCanvas::RunPieces CKvarQtCanvas::CutPieces(QPointF baseline, const QString& text, const KvarCachedFont& font,
                                                  const QRect& box, bool lineInside)
{
    // A character belongs to the clip that holds its middle: there it is
    // text; beside it only its visible part is painted, as a shape. The
    // characters stand where the whole run, laid out once, puts them.
    qsizetype first = -1, last = -1;
    double firstX = 0;
    RunPieces pieces;
    qsizetype start = 0;
    double x0 = baseline.x();
    for (const KvarTextStop& stop : StopsOf(font, text)) {
        if (x0 >= box.right() + 1)
            break;
        const double x1 = baseline.x() + stop.x;
        const double middleX = (x0 + x1) / 2;
        if (lineInside && middleX >= box.left() && middleX < box.right() + 1) {
            if (first < 0) {
                first = start;
                firstX = x0;
            }
            last = stop.end;
        } else if (x1 > box.left()) {
            // Only ink the clip shows is painted: a character beside the
            // clip whose outline stays clear of it adds nothing to the page.
            const KvarGlyphOutline& outline = OutlineOf(font, text.mid(start, stop.end - start));
            if (outline.bounds.translated(x0, baseline.y()).intersects(box))
                pieces.shapes.addPath(outline.path.translated(x0, baseline.y()));
        }
        start = stop.end;
        x0 = x1;
    }
    if (first >= 0) {
        pieces.text = text.mid(first, last - first);
        pieces.at = QPointF(firstX, baseline.y());
    }
    return pieces;
}

void CKvarQtCanvas::DrawCentredText(const QRect& clip, int centreX, int baseline, const QString& text,
                                    const LogFont& font, ColorRef colour)
{
    const KvarCachedFont& f = KvarFontFor(font);
    DrawHeld();
    NoteInk(clip);
    m_painter.save();
    m_painter.setClipRect(clip);
    m_painter.setFont(f.font);
    m_painter.setPen(ToQColor(colour));
    m_painter.drawText(centreX - m_measurer.TextWidth(text, font) / 2, baseline, text);
    m_painter.restore();
}

void CKvarQtCanvas::DrawDottedLine(QPoint a, QPoint b, int width, ColorRef colour)
{
    // The pen and its smoothing stay within this reach round the line.
    const int reach = std::max(width, 1) + 1;
    DrawHeld();
    NoteInk(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
                .adjusted(-reach, -reach, reach, reach));
    m_painter.save();
    QPen pen(ToQColor(colour), std::max(width, 1), Qt::DotLine);
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.drawLine(a, b);
    m_painter.restore();
}
