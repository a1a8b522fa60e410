// The painted button pictures: their sizes, that each shows something on a
// transparent background, and the greyed send button.
#include "ui/button_pictures.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// One row of designedSizes: a picture and the pixel size its button was laid out for, which both
// buttonPictureSize() and the drawn image must match.
struct Designed {
    ButtonPicture which;
    QSize size;
};

// The sizes the buttons were laid out for.
const Designed designedSizes[] = {
    {ButtonPicture::Kassa, {18, 19}},
    {ButtonPicture::KassaDisabled, {18, 19}},
    {ButtonPicture::Print, {30, 28}},
    {ButtonPicture::Status, {32, 32}},
    {ButtonPicture::Info, {32, 32}},
    {ButtonPicture::Down, {16, 16}},
    {ButtonPicture::Up, {16, 16}},
    {ButtonPicture::Menu, {32, 32}},
    {ButtonPicture::Cancel, {32, 32}},
    {ButtonPicture::Exit, {32, 32}},
    {ButtonPicture::Ok, {16, 16}},
    {ButtonPicture::CancelCross, {16, 16}},
    {ButtonPicture::DeleteLeft, {24, 24}},
    {ButtonPicture::KeypadOk, {32, 32}},
    {ButtonPicture::OpenFolder, {16, 16}},
    {ButtonPicture::Connection, {24, 24}},
    {ButtonPicture::Key, {24, 24}},
    {ButtonPicture::Defaults, {24, 24}},
};

// Converted to ARGB32 so that pixel() gives colour and alpha in one known form, whatever format
// the pixmap came in; every comparison below works on images made this way.
QImage imageOf(ButtonPicture which)
{
    return buttonPicture(which).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The strongest difference in lightness between the picture laid on a
// light-grey button face and the bare face.
int contrastOnButtonFace(const QImage& image)
{
    const int face = 240;
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Blends the pixel's grey over the face by its alpha, e.g. opaque black (grey 0, alpha
            // 255) shows 0 for a contrast of 240, fully transparent shows 240 for 0, and black at
            // alpha 128 shows 240·127/255 = 119 for 121.
            const int shown = (qGray(pixel) * qAlpha(pixel) + face * (255 - qAlpha(pixel))) / 255;
            strongest = std::max(strongest, std::abs(face - shown));
        }
    return strongest;
}

} // namespace

TEST(ButtonPictures, EachHasItsSizeAndShowsAShapeOnATransparentGround)
{
    for (const Designed& row : designedSizes) {
        // Tags each failure with the picture's enum number, since every picture runs through the
        // same checks.
        SCOPED_TRACE(int(row.which));
        EXPECT_EQ(buttonPictureSize(row.which), row.size);
        const QImage image = imageOf(row.which);
        // An ASSERT here ends the whole test, not just this row, because the pixel loops below
        // rely on the size.
        ASSERT_EQ(image.size(), row.size);

        QSet<QRgb> colours;
        int transparent = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    ++transparent;
                else
                    colours.insert(pixel);
            }
        EXPECT_GT(transparent, 0) << "no transparent background";
        // Distinct ARGB values among the visible pixels; fewer than three means an empty picture
        // or a flat blob.
        EXPECT_GE(colours.size(), 3) << "blank or a single colour";
        // The greyed send picture is left out of the contrast check; every other one needs a pixel
        // at least 120 away from the face, e.g. an opaque pixel of grey 120 or darker.
        if (row.which != ButtonPicture::KassaDisabled) {
            EXPECT_GE(contrastOnButtonFace(image), 120) << "too faint on the button face";
        }
    }
}

TEST(ButtonPictures, SendButtonHasItsOwnGreyedPictureWhenDisabled)
{
    const QIcon icon = buttonIcon(ButtonPicture::Kassa);
    const QSize size = buttonPictureSize(ButtonPicture::Kassa);
    // The icon's pixmaps for the two modes at the designed size, in the same format as imageOf()
    // so they compare pixel by pixel.
    const QImage normal = icon.pixmap(size, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled = icon.pixmap(size, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);

    EXPECT_EQ(normal, imageOf(ButtonPicture::Kassa));
    // The disabled mode must give exactly the KassaDisabled picture, and it must differ from the
    // normal one.
    EXPECT_EQ(disabled, imageOf(ButtonPicture::KassaDisabled));
    EXPECT_NE(disabled, normal);
    // Every pixel of the disabled picture is grey (red = green = blue) and keeps the alpha of the
    // normal one, so only the colour changes, never the outline.
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) {
            const QRgb pixel = disabled.pixel(x, y);
            ASSERT_EQ(qRed(pixel), qGreen(pixel));
            ASSERT_EQ(qGreen(pixel), qBlue(pixel));
            ASSERT_EQ(qAlpha(pixel), qAlpha(normal.pixel(x, y))) << "the shape itself must stay";
        }
}
