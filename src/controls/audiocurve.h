#pragma once

#include <memory>

#include <QColor>

class QImage;
class QPainter;
class CCoordinateCalculator;

// A drawable object of the response graph; the curve widget asks each one to
// draw itself on every repaint.
class IAUDIOCURVE {
public:
    virtual void draw(QPainter* painter) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void setPenAlpha(double alpha) = 0;
    virtual void setFillAlpha(double alpha) = 0;
    virtual void render() = 0;
    virtual void setTag(unsigned char tag) = 0;
    virtual void setUpperLine(double db) = 0;
    virtual void setLowerLine(double db) = 0;
    virtual ~IAUDIOCURVE() = default;
    virtual void setPenColor(const QColor& color) = 0;
    virtual void setPenWidth(int width) = 0;
    virtual void setFillColor(const QColor& color) = 0;
    virtual void setXRange(double low, double high) = 0;
    virtual void setYRange(double low, double high) = 0;
    virtual void setFilled(bool filled) = 0;
};

// A channel's level response: rendered once into a cached image by render(),
// blitted by draw() so a repaint during a drag stays cheap.
class CAudioCurve : public IAUDIOCURVE {
public:
    // Size of the cached image: the curve widget of the graph page.
    static constexpr int kCacheWidth = 920;
    static constexpr int kCacheHeight = 200;
    // The fill closes the curve at this level, well below the grid.
    static constexpr double kFillFloorDb = -50.0;

    CAudioCurve();
    ~CAudioCurve() override;
    CAudioCurve(const CAudioCurve&) = delete;
    CAudioCurve& operator=(const CAudioCurve&) = delete;

    void draw(QPainter* painter) override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    void setPenAlpha(double alpha) override;
    void setFillAlpha(double alpha) override;
    void render() override;
    void setTag(unsigned char tag) override;
    void setUpperLine(double db) override;
    void setLowerLine(double db) override;
    void setPenColor(const QColor& color) override;
    void setPenWidth(int width) override;
    void setFillColor(const QColor& color) override;
    void setXRange(double low, double high) override;
    void setYRange(double low, double high) override;
    void setFilled(bool filled) override;

    // The calculator whose responseAt is drawn; not owned.
    void setCalculator(CCoordinateCalculator* calculator) { m_calculator = calculator; }
    CCoordinateCalculator* calculator() const { return m_calculator; }

    unsigned char tag() const { return m_tag; }
    bool isFilled() const { return m_filled; }
    QColor penColor() const { return m_penColor; }
    int penWidth() const { return m_penWidth; }
    QColor fillColor() const { return m_fillColor; }
    double xLow() const { return m_xLow; }
    double xHigh() const { return m_xHigh; }
    double yLow() const { return m_yLow; }
    double yHigh() const { return m_yHigh; }
    double penAlpha() const { return m_penAlpha; }
    double fillAlpha() const { return m_fillAlpha; }
    // Null until the first render.
    const QImage* cache() const { return m_cache.get(); }

protected:
    CCoordinateCalculator* m_calculator = nullptr;
    unsigned char m_tag = 0;
    bool m_visible = true;
    bool m_filled = false;
    QColor m_penColor = QColor(0, 0, 0);
    int m_penWidth = 1;
    QColor m_fillColor = QColor(255, 255, 255);
    double m_xLow = 10.0;
    double m_xHigh = 20200.0;
    double m_yLow = -18.0;
    double m_yHigh = 18.0;
    std::unique_ptr<QImage> m_cache;
    double m_penAlpha = 1.0;
    double m_fillAlpha = 1.0;
};

// The graph's frequency/level grid with two horizontal limit lines, drawn
// directly on every repaint.
class CCoordinateCurve : public CAudioCurve {
public:
    CCoordinateCurve(double upperLine = 13.0, double lowerLine = -15.0);

    void draw(QPainter* painter) override;
    void setUpperLine(double db) override;
    void setLowerLine(double db) override;

    double upperLine() const { return m_upperLine; }
    double lowerLine() const { return m_lowerLine; }

private:
    double m_upperLine;
    double m_lowerLine;
};
