// Draws the images of Sorvo's default skin: flat colours, soft gradients, rounded corners by the
// skin's colour key (magenta) in the BMP images and by alpha in the TGA image. Deterministic:
// the same bytes on every build.
//
// usage: skinimages <folder>   (writes the images the description default.skin names)
#include "image/dibimage.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Rgb {
    int r, g, b;
};

Rgb Mix(Rgb a, Rgb b, int num, int den)
{
    return Rgb{a.r + (b.r - a.r) * num / den, a.g + (b.g - a.g) * num / den, a.b + (b.b - a.b) * num / den};
}

class Canvas {
public:
    Canvas(int w, int h, bool alpha) : img(w, h, 24, alpha ? kDibTga : kDibBmp)
    {
        if (alpha) {
            img.AlphaCreate();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) img.AlphaSet(x, y, 255);
        }
    }
    // y counts from the top, as people draw.
    void Pixel(int x, int y, Rgb c)
    {
        img.SetPixelColor(x, img.Height() - 1 - y,
                          SkinRgbQuad{static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.r), 0});
    }
    void Alpha(int x, int y, int a) { img.AlphaSet(x, img.Height() - 1 - y, static_cast<std::uint8_t>(a)); }
    void Fill(int x0, int y0, int x1, int y1, Rgb c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Pixel(x, y, c);
    }
    void Gradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom)
    {
        for (int y = y0; y < y1; ++y) {
            Rgb const c = Mix(top, bottom, y - y0, y1 - y0 > 1 ? y1 - y0 - 1 : 1);
            for (int x = x0; x < x1; ++x) Pixel(x, y, c);
        }
    }
    void Frame(int x0, int y0, int x1, int y1, Rgb c)
    {
        for (int x = x0; x < x1; ++x) Pixel(x, y0, c), Pixel(x, y1 - 1, c);
        for (int y = y0; y < y1; ++y) Pixel(x0, y, c), Pixel(x1 - 1, y, c);
    }
    // Rounds the four corners of a box with the colour key (or transparent alpha).
    void Round(int x0, int y0, int x1, int y1, bool top, bool bottom, bool useAlpha)
    {
        static int const cut[3] = {2, 1, 1};  // pixels cut on rows 0, 1, 2 of a 3-pixel radius
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < cut[i]; ++k) {
                int const ys[2] = {y0 + i, y1 - 1 - i};
                int const xs[2] = {x0 + k, x1 - 1 - k};
                for (int yi = 0; yi < 2; ++yi) {
                    if ((yi == 0 && !top) || (yi == 1 && !bottom)) continue;
                    for (int xi = 0; xi < 2; ++xi) {
                        if (useAlpha) Alpha(xs[xi], ys[yi], 0);
                        else Pixel(xs[xi], ys[yi], Rgb{255, 0, 255});
                    }
                }
            }
    }
    bool Save(std::string const& path)
    {
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
        if (!img.Encode(&data, &size, img.Type())) return false;
        FILE* f = std::fopen(path.c_str(), "wb");
        bool ok = f && std::fwrite(data, 1, size, f) == size;
        if (f) ok = std::fclose(f) == 0 && ok;
        std::free(data);
        return ok;
    }
    DibImage img;
};

Rgb const kFace{236, 238, 242}, kFaceDark{214, 218, 226}, kBorder{122, 134, 156}, kText{32, 40, 52};
Rgb const kCaptionTop{74, 118, 178}, kCaptionBottom{46, 84, 140}, kGreyTop{150, 158, 170}, kGreyBottom{122, 130, 142};

void DrawFrame(Canvas& c, Rgb top, Rgb bottom)
{
    c.Fill(0, 0, 96, 64, kFace);
    c.Gradient(0, 0, 96, 26, top, bottom);
    c.Fill(0, 26, 4, 64, bottom);
    c.Fill(92, 26, 96, 64, bottom);
    c.Fill(0, 60, 96, 64, bottom);
    c.Frame(0, 0, 96, 64, Mix(bottom, Rgb{0, 0, 0}, 1, 3));
    c.Round(0, 0, 96, 64, true, false, false);
}

void DrawGlyph(Canvas& c, int kind, int x0, int y0, Rgb ink)
{
    for (int i = 0; i < 8; ++i) {
        int const x = x0 + 5 + i, y = y0 + 5 + i;
        if (kind == 0) {  // close: a cross
            c.Pixel(x, y, ink), c.Pixel(x, y0 + 12 - i, ink);
            c.Pixel(x + 1, y, ink), c.Pixel(x + 1, y0 + 12 - i, ink);
        } else if (kind == 1) {  // maximise: a box
            c.Pixel(x, y0 + 5, ink), c.Pixel(x, y0 + 6, ink), c.Pixel(x, y0 + 12, ink);
            c.Pixel(x0 + 5, y, ink), c.Pixel(x0 + 12, y, ink);
        } else {  // minimise: a bar
            c.Pixel(x, y0 + 12, ink), c.Pixel(x, y0 + 11, ink);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: skinimages <folder>\n");
        return 2;
    }
    std::string const dir = argv[1];
    bool ok = true;

    Canvas frame(96, 64, false);
    DrawFrame(frame, kCaptionTop, kCaptionBottom);
    ok = frame.Save(dir + "/frame.bmp") && ok;
    Canvas inactive(96, 64, false);
    DrawFrame(inactive, kGreyTop, kGreyBottom);
    ok = inactive.Save(dir + "/frame_inactive.bmp") && ok;

    // Caption buttons: columns close, maximise, minimise; rows normal, hover, pressed, disabled.
    Canvas buttons(54, 72, false);
    Rgb const states[4][2] = {{{96, 138, 196}, {62, 102, 160}}, {{126, 168, 224}, {86, 128, 190}},
                              {{44, 76, 126}, {64, 100, 150}}, {{140, 150, 164}, {126, 136, 150}}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            int const x = col * 18, y = row * 18;
            Rgb top = states[row][0], bottom = states[row][1];
            if (col == 0 && row < 3) top = Mix(top, Rgb{200, 60, 50}, 2, 3), bottom = Mix(bottom, Rgb{170, 40, 30}, 2, 3);
            buttons.Gradient(x, y, x + 18, y + 18, top, bottom);
            buttons.Frame(x, y, x + 18, y + 18, Mix(bottom, Rgb{0, 0, 0}, 1, 3));
            DrawGlyph(buttons, col, x, y, row == 3 ? Rgb{190, 196, 204} : Rgb{255, 255, 255});
            buttons.Round(x, y, x + 18, y + 18, true, true, false);
        }
    ok = buttons.Save(dir + "/captionbuttons.bmp") && ok;

    // Push button: normal, pressed, default, focused, hot, disabled; 64 x 23 each, alpha corners.
    Canvas push(64, 138, true);
    Rgb const faces[6][2] = {{{252, 252, 253}, {222, 226, 234}}, {{206, 212, 222}, {232, 235, 240}}, {{250, 251, 253}, {214, 222, 236}},
                             {{250, 251, 253}, {218, 226, 238}}, {{255, 255, 255}, {230, 236, 246}}, {{240, 241, 243}, {232, 233, 236}}};
    Rgb const edges[6] = {kBorder, {90, 102, 124}, {60, 100, 160}, {86, 124, 180}, {104, 140, 196}, {178, 182, 190}};
    for (int s = 0; s < 6; ++s) {
        int const y = s * 23;
        push.Gradient(0, y, 64, y + 23, faces[s][0], faces[s][1]);
        push.Frame(0, y, 64, y + 23, edges[s]);
        push.Round(0, y, 64, y + 23, true, true, true);
    }
    ok = push.Save(dir + "/button.tga") && ok;

    // Check boxes (row 0) and radio buttons (row 1): unchecked, checked, mixed, hot, hot checked,
    // disabled, disabled checked; 13 x 13 each.
    Canvas checks(91, 26, false);
    checks.Fill(0, 0, 91, 26, Rgb{255, 0, 255});
    for (int s = 0; s < 7; ++s) {
        int const x = s * 13;
        bool const disabled = s >= 5, hot = s == 3 || s == 4, checked = s == 1 || s == 4 || s == 6;
        Rgb const edge = disabled ? Rgb{176, 180, 188} : hot ? Rgb{80, 124, 190} : kBorder;
        Rgb const ink = disabled ? Rgb{160, 164, 172} : kText;
        checks.Gradient(x, 0, x + 13, 13, Rgb{255, 255, 255}, kFaceDark);
        checks.Frame(x, 0, x + 13, 13, edge);
        if (checked) {
            for (int i = 0; i < 3; ++i) checks.Fill(x + 3 + i, 6 + i, x + 4 + i, 8 + i, ink);  // the short stroke
            for (int i = 0; i < 5; ++i) checks.Fill(x + 5 + i, 8 - i, x + 6 + i, 10 - i, ink);  // the long one
        }
        if (s == 2) checks.Fill(x + 3, 5, x + 10, 8, ink);
        checks.Gradient(x + 1, 14, x + 12, 25, Rgb{255, 255, 255}, kFaceDark);
        checks.Frame(x + 1, 14, x + 12, 25, edge);
        checks.Round(x + 1, 14, x + 12, 25, true, true, false);
        if (checked || s == 2) checks.Fill(x + 5, 18, x + 8, 21, ink);
    }
    ok = checks.Save(dir + "/checks.bmp") && ok;

    // Scroll bar tiles, 16 x 16, one row per look (normal, pressed, hot, disabled): left and
    // right arrows, horizontal track and thumb, up and down arrows, vertical track and thumb; the
    // corner box between two bars at the end of the first row.
    Canvas scroll(144, 64, false);
    for (int look = 0; look < 4; ++look) {
        int const y = look * 16;
        Rgb const top = look == 1 ? kFaceDark : look == 2 ? Rgb{238, 244, 252} : Rgb{248, 249, 251};
        Rgb const bottom = look == 1 ? Rgb{196, 202, 212} : look == 2 ? Rgb{196, 214, 238} : kFaceDark;
        Rgb const edge = look == 3 ? Rgb{176, 180, 188} : look == 2 ? Rgb{80, 124, 190} : kBorder;
        Rgb const ink = look == 3 ? Rgb{160, 164, 172} : kText;
        Rgb const track = look == 1 ? Rgb{206, 211, 220} : Rgb{228, 231, 236};
        for (int t = 0; t < 8; ++t) {
            int const x = t * 16;
            bool const vertical = t >= 4;
            int const role = t % 4;  // first arrow, second arrow, track, thumb
            if (role == 2) {
                scroll.Fill(x, y, x + 16, y + 16, track);
                continue;
            }
            scroll.Gradient(x, y, x + 16, y + 16, top, bottom);
            scroll.Frame(x, y, x + 16, y + 16, edge);
            if (role == 3) continue;
            int const d = look == 1 ? 1 : 0;  // a pressed arrow moves by a pixel
            for (int i = 0; i < 4; ++i) {
                int const a = 6 + i, lo = 8 - i, hi = 8 + i;
                if (vertical && role == 0) scroll.Fill(x + lo + d, y + a + d, x + hi + d, y + a + 1 + d, ink);
                if (vertical && role == 1) scroll.Fill(x + lo + d, y + 15 - a + d, x + hi + d, y + 16 - a + d, ink);
                if (!vertical && role == 0) scroll.Fill(x + a + d, y + lo + d, x + a + 1 + d, y + hi + d, ink);
                if (!vertical && role == 1) scroll.Fill(x + 15 - a + d, y + lo + d, x + 16 - a + d, y + hi + d, ink);
            }
        }
    }
    scroll.Fill(128, 0, 144, 16, kFace);
    scroll.Fill(128, 16, 144, 64, Rgb{255, 0, 255});
    ok = scroll.Save(dir + "/scrollbar.bmp") && ok;

    // Panel: a 32 x 32 bordered field (edits, lists, group boxes) and the 16 x 20 drop-down
    // button normal, pressed, hot and disabled.
    Canvas panel(96, 32, false);
    panel.Fill(0, 0, 32, 32, Rgb{255, 255, 255});
    panel.Frame(0, 0, 32, 32, kBorder);
    panel.Frame(1, 1, 31, 31, Rgb{226, 230, 236});
    panel.Fill(32, 0, 96, 32, Rgb{255, 0, 255});
    for (int look = 0; look < 4; ++look) {
        int const x = 32 + look * 16;
        Rgb const top = look == 1 ? kFaceDark : look == 2 ? Rgb{238, 244, 252} : Rgb{248, 249, 251};
        Rgb const bottom = look == 1 ? Rgb{196, 202, 212} : look == 2 ? Rgb{196, 214, 238} : kFaceDark;
        Rgb const edge = look == 3 ? Rgb{176, 180, 188} : look == 2 ? Rgb{80, 124, 190} : kBorder;
        Rgb const ink = look == 3 ? Rgb{160, 164, 172} : kText;
        int const d = look == 1 ? 1 : 0;  // a pressed button's arrow moves by a pixel
        panel.Gradient(x, 0, x + 16, 20, top, bottom);
        panel.Frame(x, 0, x + 16, 20, edge);
        for (int i = 0; i < 4; ++i) panel.Fill(x + 4 + i + d, 8 + i + d, x + 12 - i + d, 9 + i + d, ink);
    }
    ok = panel.Save(dir + "/panel.bmp") && ok;

    // Menus and tooltips: a 32 x 32 background with its border, a 32 x 20 highlight, a popup
    // menu's separator, then its submenu arrow and check mark (14 x 14 each, on the colour key).
    Canvas menu(32, 68, false);
    menu.Fill(0, 54, 32, 68, Rgb{255, 0, 255});
    menu.Fill(0, 0, 32, 32, Rgb{250, 251, 253});
    menu.Frame(0, 0, 32, 32, kBorder);
    menu.Gradient(0, 32, 32, 52, Rgb{212, 226, 246}, Rgb{180, 204, 238});
    menu.Frame(0, 32, 32, 52, Rgb{120, 156, 210});
    // A popup menu's separator: a shadow line over a light one.
    menu.Fill(0, 52, 32, 53, Rgb{176, 186, 202});
    menu.Fill(0, 53, 32, 54, Rgb{255, 255, 255});
    Rgb const menuInk{32, 40, 52};
    for (int i = 0; i < 4; ++i) menu.Fill(5 + i, 54 + 3 + i, 6 + i, 54 + 11 - i, menuInk);  // a triangle pointing right
    for (int i = 0; i < 3; ++i) menu.Fill(17 + i, 6 + 54 + i, 18 + i, 8 + 54 + i, menuInk);  // the check's short stroke
    for (int i = 0; i < 6; ++i) menu.Fill(19 + i, 8 + 54 - i, 20 + i, 10 + 54 - i, menuInk);  // and its long one
    ok = menu.Save(dir + "/menu.bmp") && ok;

    // Range controls, on a colour-key ground. Row 0: the trackbar's 16 x 16 background, its
    // 16 x 6 channel and 11 x 21 thumb; the progress bar's 16 x 16 track and 10 x 16 bar (a
    // chunk: its darker left edge shows each one). Rows at 24 and 36: the up-down arrows, 16 x 12
    // each, in the looks normal, pressed, hot, disabled; up and down, then left and right.
    Canvas ranges(128, 48, false);
    ranges.Fill(0, 0, 128, 48, Rgb{255, 0, 255});
    ranges.Fill(0, 0, 16, 16, kFace);
    ranges.Fill(16, 0, 32, 6, Rgb{250, 251, 253});
    ranges.Frame(16, 0, 32, 6, kBorder);
    ranges.Fill(17, 1, 31, 2, Rgb{196, 202, 212});
    ranges.Gradient(32, 0, 43, 21, Rgb{250, 251, 253}, Rgb{188, 204, 228});
    ranges.Frame(32, 0, 43, 21, Rgb{80, 110, 160});
    ranges.Round(32, 0, 43, 21, true, true, false);
    ranges.Fill(48, 0, 64, 16, Rgb{255, 255, 255});
    ranges.Frame(48, 0, 64, 16, kBorder);
    ranges.Frame(49, 1, 63, 15, Rgb{226, 230, 236});
    ranges.Gradient(64, 0, 74, 16, Rgb{126, 200, 120}, Rgb{60, 150, 64});
    ranges.Fill(64, 0, 65, 16, Rgb{40, 110, 46});
    for (int row = 0; row < 2; ++row)
        for (int look = 0; look < 4; ++look)
            for (int arrow = 0; arrow < 2; ++arrow) {
                int const x = look * 32 + arrow * 16, y = 24 + row * 12;
                Rgb const top = look == 1 ? kFaceDark : look == 2 ? Rgb{238, 244, 252} : Rgb{248, 249, 251};
                Rgb const bottom = look == 1 ? Rgb{196, 202, 212} : look == 2 ? Rgb{196, 214, 238} : kFaceDark;
                Rgb const edge = look == 3 ? Rgb{176, 180, 188} : look == 2 ? Rgb{80, 124, 190} : kBorder;
                Rgb const ink = look == 3 ? Rgb{160, 164, 172} : kText;
                int const d = look == 1 ? 1 : 0;
                ranges.Gradient(x, y, x + 16, y + 12, top, bottom);
                ranges.Frame(x, y, x + 16, y + 12, edge);
                for (int i = 0; i < 3; ++i) {
                    if (row == 0 && arrow == 0) ranges.Fill(x + 8 - i + d, y + 4 + i + d, x + 8 + i + 1 + d, y + 5 + i + d, ink);
                    if (row == 0 && arrow == 1) ranges.Fill(x + 8 - i + d, y + 7 - i + d, x + 8 + i + 1 + d, y + 8 - i + d, ink);
                    if (row == 1 && arrow == 0) ranges.Fill(x + 6 + i + d, y + 6 - i + d, x + 7 + i + d, y + 6 + i + 1 + d, ink);
                    if (row == 1 && arrow == 1) ranges.Fill(x + 9 - i + d, y + 6 - i + d, x + 10 - i + d, y + 6 + i + 1 + d, ink);
                }
            }
    ok = ranges.Save(dir + "/ranges.bmp") && ok;
    // List views, tree views, headers and tabs. Row 0: a 32 x 20 tab normal, selected,
    // highlighted and disabled (rounded on top, open at the bottom where it joins the page).
    // Row 1: a 32 x 20 header item and the header's background; beside them the 32 x 32 page frame
    // and the tab control's plain background.
    Canvas views(128, 52, false);
    views.Fill(0, 0, 128, 52, Rgb{255, 0, 255});
    Rgb const tabFaces[4][2] = {{{244, 246, 249}, {218, 223, 231}}, {{255, 255, 255}, {247, 248, 250}},
                                {{246, 250, 255}, {204, 220, 242}}, {{236, 237, 240}, {226, 228, 232}}};
    Rgb const tabEdges[4] = {kBorder, kBorder, {80, 124, 190}, {178, 182, 190}};
    for (int t = 0; t < 4; ++t) {
        int const x = t * 32;
        views.Gradient(x, 0, x + 32, 20, tabFaces[t][0], tabFaces[t][1]);
        views.Fill(x, 0, x + 32, 1, tabEdges[t]);
        views.Fill(x, 0, x + 1, 20, tabEdges[t]);
        views.Fill(x + 31, 0, x + 32, 20, tabEdges[t]);
        if (t == 1) views.Fill(x + 1, 1, x + 31, 3, Rgb{232, 168, 56});  // the selected tab's accent
        views.Round(x, 0, x + 32, 20, true, false, false);
    }
    views.Gradient(0, 20, 32, 40, Rgb{252, 252, 253}, kFaceDark);
    views.Fill(0, 39, 32, 40, kBorder);
    views.Fill(31, 22, 32, 38, Rgb{176, 184, 198});
    views.Fill(30, 22, 31, 38, Rgb{255, 255, 255});
    views.Gradient(32, 20, 64, 40, Rgb{246, 247, 249}, kFaceDark);
    views.Fill(32, 39, 64, 40, kBorder);
    views.Fill(64, 20, 96, 52, Rgb{247, 248, 250});
    views.Frame(64, 20, 96, 52, kBorder);
    views.Fill(96, 20, 128, 52, kFace);  // the tab control's background
    ok = views.Save(dir + "/views.bmp") && ok;
    // Date-time pickers, month calendars and animations: a disabled 32 x 32 field; the calendar's
    // 16 x 16 previous-month buttons normal, pressed and disabled, then the next-month ones; a
    // 32 x 32 background for animation frames.
    Canvas calendar(160, 32, false);
    calendar.Fill(0, 0, 160, 32, Rgb{255, 0, 255});
    calendar.Fill(0, 0, 32, 32, Rgb{230, 232, 238});
    calendar.Frame(0, 0, 32, 32, Rgb{176, 180, 188});
    for (int b = 0; b < 6; ++b) {
        int const x = 32 + b * 16, look = b % 3;
        bool const next = b >= 3;
        Rgb const top = look == 1 ? Rgb{44, 76, 126} : look == 2 ? Rgb{150, 158, 170} : Rgb{96, 138, 196};
        Rgb const bottom = look == 1 ? Rgb{64, 100, 150} : look == 2 ? Rgb{122, 130, 142} : Rgb{62, 102, 160};
        Rgb const ink = look == 2 ? Rgb{200, 204, 212} : Rgb{255, 255, 255};
        calendar.Gradient(x, 0, x + 16, 16, top, bottom);
        calendar.Frame(x, 0, x + 16, 16, Mix(bottom, Rgb{0, 0, 0}, 1, 3));
        calendar.Round(x, 0, x + 16, 16, true, true, false);
        int const d = look == 1 ? 1 : 0;
        for (int k = 0; k < 4; ++k) {
            int const column = next ? x + 9 - k : x + 6 + k;  // the arrow's point faces its way
            calendar.Fill(column + d, 8 - k + d, column + 1 + d, 9 + k + d, ink);
        }
    }
    calendar.Gradient(128, 0, 160, 32, Rgb{248, 249, 251}, kFaceDark);
    ok = calendar.Save(dir + "/calendar.bmp") && ok;

    if (!ok) {
        std::fprintf(stderr, "skinimages: cannot write the images into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
