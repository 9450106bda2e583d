#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QString>
#include <memory>

namespace rigmere {

// A PDF document written into memory, one unit per point, origin at the top
// left of each page, every page with its own size. The composer's drawing
// context; diagrams draw straight into painter().
class PdfCanvas {
public:
    PdfCanvas(const QString& title, const QString& creator, QSizeF defaultPageSize);
    // A canvas that paints every page over the last on `device` and makes no
    // PDF (finish gives empty bytes): what a test reads a drawing from.
    PdfCanvas(QPaintDevice& device, QSizeF defaultPageSize);
    ~PdfCanvas();
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    // False when the PDF writer could not start; nothing is drawn then.
    bool beginPage(QSizeF size);
    QPainter& painter() { return painter_; }
    int pagesBegun() const { return pages_; }

    // Ends the document and returns its bytes. A document without pages is
    // written here, as the PDF writer writes nothing when it has none.
    QByteArray finish();

private:
    QByteArray bytes_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    QPaintDevice* device_ = nullptr;  // the traced device, or the writer
    QPainter painter_;
    QString title_;
    QString creator_;
    QSizeF defaultPageSize_;
    int pages_ = 0;
    bool failed_ = false;
};

// A valid PDF document with no pages, a default media box and the two
// information entries.
QByteArray emptyPdfDocument(const QString& title, const QString& creator, QSizeF mediaBox);

}  // namespace rigmere
