/*
 * Paints pages with one QPainter, either into an in-memory PDF or onto a device the caller owns,
 * and writes a PDF without pages by hand. The painter starts in the first successful beginPage, so
 * that call must precede drawing, and finish ends it before the bytes are read. A buffer, painter
 * or page that fails to start sets failed_, after which beginPage returns false and finish gives
 * empty bytes.
 */
#include "drawing/PdfCanvas.h"

#include <QPageLayout>
#include <QPageSize>
#include <vector>

namespace rigmere {
namespace {

QPageLayout layoutFor(QSizeF size) {
    // An exact custom size: a fuzzy match could turn a landscape sheet back
    // into a portrait Letter page.
    QPageSize pageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// A PDF text string: UTF-16BE with a byte-order mark, in hex, so no text
// needs escaping.
QByteArray pdfText(const QString& s) {
    QByteArray out = "<FEFF";
    // Setting bit 16 forces five hex digits and mid(1) drops the first, which keeps leading zeros:
    // "A" is 0x41, becomes 10041 and is written 0041.
    for (QChar c : s) out += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    out += ">";
    return out;
}

}  // namespace

PdfCanvas::PdfCanvas(const QString& title, const QString& creator, QSizeF defaultPageSize)
    : buffer_(&bytes_), title_(title), creator_(creator), defaultPageSize_(defaultPageSize) {
    if (!buffer_.open(QIODevice::WriteOnly)) {
        failed_ = true;
        return;
    }
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setResolution(72);
    writer_->setTitle(title);
    writer_->setCreator(creator);
    writer_->setPageLayout(layoutFor(defaultPageSize));
    device_ = writer_.get();
}

PdfCanvas::PdfCanvas(QPaintDevice& device, QSizeF defaultPageSize)
    : buffer_(&bytes_), device_(&device), defaultPageSize_(defaultPageSize) {}

PdfCanvas::~PdfCanvas() {
    if (painter_.isActive()) painter_.end();
}

bool PdfCanvas::beginPage(QSizeF size) {
    if (failed_) return false;
    // A layout applies to pages started after it, so it is set before begin or newPage.
    if (writer_) writer_->setPageLayout(layoutFor(size));
    if (pages_ == 0) {
        if (!painter_.begin(device_)) {
            failed_ = true;
            return false;
        }
    } else if (writer_ && !writer_->newPage()) {
        failed_ = true;
        return false;
    }
    ++pages_;
    return true;
}

QByteArray PdfCanvas::finish() {
    if (failed_) return {};
    if (!writer_) {
        if (painter_.isActive()) painter_.end();
        return {};
    }
    if (pages_ == 0) return emptyPdfDocument(title_, creator_, defaultPageSize_);
    // Ending the painter makes the writer complete the file; bytes_ is not whole before this.
    painter_.end();
    buffer_.close();
    return bytes_;
}

QByteArray emptyPdfDocument(const QString& title, const QString& creator, QSizeF mediaBox) {
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<qsizetype> offsets;
    auto object = [&](const QByteArray& body) {
        // The offset is taken before the object is appended and its number is the count after, so
        // the calls below must keep the order that "2 0 R" and the trailer refer to.
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [] /Count 0 /MediaBox [0 0 " + QByteArray::number(mediaBox.width()) + " " +
           QByteArray::number(mediaBox.height()) + "] >>");
    object("<< /Title " + pdfText(title) + " /Creator " + pdfText(creator) + " >>");
    const qsizetype xref = pdf.size();
    // Entry 0 heads the free list, so three objects give a size of 4. Each entry must be exactly
    // 20 bytes, hence the ten-digit padding and the blank before the newline.
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace rigmere
