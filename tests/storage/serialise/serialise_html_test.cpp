#include "storage/serialise/serialise_html.h"

#include "memory_file.h"

#include <gtest/gtest.h>

#include <string>

using namespace Pemm;

TEST(SerialiseHtml, EmptyReportIsTheSkeleton)
{
    cMemoryFile file(Store::kModeWrite, "report.html");
    {
        cSerialiseHTML report(&file);
    }
    EXPECT_EQ(file.Text(), "<HTML>\n   <HEAD>\n      <TITLE/>\n   </HEAD>\n   <BODY/>\n</HTML>\n");
    EXPECT_TRUE(file.IsClosed());
}

TEST(SerialiseHtml, ElementsAndAttributes)
{
    cMemoryFile file(Store::kModeWrite, "report.html");
    cSerialiseHTML report(&file);
    report.SetTitle("Lap times");
    report.SetTitle("Lap times, day 2");
    report.BodyBackground(0x00102030, "");
    report.SelectSection(eHtmlSection::Body);
    report.HeadingText(2, "Results");
    report.Table(1, 80, eHtmlTag::Centre);
    report.TableRow();
    report.HeaderCell(1, 3, eHtmlTag::None);
    report.Text("Rider");
    report.EndTag();
    report.DataCell(2, 1, eHtmlTag::Right);
    report.Font("Sans", 2 | cSerialiseHTML::kFontLarger, 0x00302010);
    report.TextF("%d laps", 12);
    report.EndTag();
    report.EndTag();
    report.EndTag();
    report.EndTag();
    report.HorizontalRule(50, 2, eHtmlTag::None);
    report.Image("a.png", eHtmlPosition::None, -1, -1, -1, -1);
    report.EndTag();
    report.Image("b.png", eHtmlPosition::Absolute, 10, 20, 30, 40);
    report.EndTag();
    EXPECT_TRUE(report.End());
    EXPECT_EQ(file.Text(), "<HTML>\n"
                           "   <HEAD>\n"
                           "      <TITLE>\n"
                           "Lap times, day 2      </TITLE>\n"
                           "   </HEAD>\n"
                           "   <BODY BGCOLOR=\"#102030\">\n"
                           "      <H2>\n"
                           "Results      </H2>\n"
                           "      <TABLE BORDER=\"1\" WIDTH=\"80%\" ALIGN=\"CENTRE\">\n"
                           "         <TR>\n"
                           "            <TH COLSPAN=\"3\">\n"
                           "Rider            </TH>\n"
                           "            <TD ROWSPAN=\"2\" ALIGN=\"RIGHT\">\n"
                           "               <FONT FACE=\"Sans\" COLOR=\"#302010\" SIZE=\"+2\">\n"
                           "12 laps               </FONT>\n"
                           "            </TD>\n"
                           "         </TR>\n"
                           "      </TABLE>\n"
                           "      <HR WIDTH=\"50%\" SIZE=\"2\"/>\n"
                           "      <IMG SRC=\"a.png\"/>\n"
                           "      <IMG SRC=\"b.png\" STYLE=\"POSITION: Absolute; HEIGHT: 10; WIDTH: 20; TOP: 30; "
                           "LEFT: 40\"/>\n"
                           "   </BODY>\n"
                           "</HTML>\n");
}
