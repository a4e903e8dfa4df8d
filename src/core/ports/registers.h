/*
 * Gives names to bus addresses so that the port code can switch on them. That code also computes
 * with them, using differences as indices and pairs of names as the ends of ranges, so the numeric
 * order and spacing matter as much as the single values.
 */
#pragma once

#include "base/types.h"

// The console's registers, by their bus addresses and their customary names.
namespace vorlen::reg {

// Picture unit and sound ports
constexpr u16 INIDISP = 0x2100;
constexpr u16 OBSEL = 0x2101;
// The two halves of one word; a write to either is joined with the other's shadow.
constexpr u16 OAMADDL = 0x2102;
constexpr u16 OAMADDH = 0x2103;
constexpr u16 OAMDATA = 0x2104;
constexpr u16 BGMODE = 0x2105;
constexpr u16 MOSAIC = 0x2106;
// The four map registers are consecutive, and the distance from BG1SC is the layer's index.
constexpr u16 BG1SC = 0x2107;
constexpr u16 BG2SC = 0x2108;
constexpr u16 BG3SC = 0x2109;
constexpr u16 BG4SC = 0x210A;
constexpr u16 BG12NBA = 0x210B;
constexpr u16 BG34NBA = 0x210C;
// From here to BG4VOFS the distance halved is the layer, and an odd distance means vertical:
// BG3VOFS is 5 away, so layer 2.
constexpr u16 BG1HOFS = 0x210D;
constexpr u16 BG1VOFS = 0x210E;
constexpr u16 BG2HOFS = 0x210F;
constexpr u16 BG2VOFS = 0x2110;
constexpr u16 BG3HOFS = 0x2111;
constexpr u16 BG3VOFS = 0x2112;
constexpr u16 BG4HOFS = 0x2113;
constexpr u16 BG4VOFS = 0x2114;
constexpr u16 VMAIN = 0x2115;
constexpr u16 VMADDL = 0x2116;
constexpr u16 VMADDH = 0x2117;
constexpr u16 VMDATAL = 0x2118;
constexpr u16 VMDATAH = 0x2119;
constexpr u16 M7SEL = 0x211A;
// M7A to M7Y must stay in one run, as their distance from M7A indexes a table of members.
constexpr u16 M7A = 0x211B;
constexpr u16 M7B = 0x211C;
constexpr u16 M7C = 0x211D;
constexpr u16 M7D = 0x211E;
constexpr u16 M7X = 0x211F;
constexpr u16 M7Y = 0x2120;
constexpr u16 CGADD = 0x2121;
constexpr u16 CGDATA = 0x2122;
// Each of the three selection registers covers two layers, so WOBJSEL, 2 further on, starts at
// layer 4.
constexpr u16 W12SEL = 0x2123;
constexpr u16 W34SEL = 0x2124;
constexpr u16 WOBJSEL = 0x2125;
constexpr u16 WH0 = 0x2126;
constexpr u16 WH1 = 0x2127;
constexpr u16 WH2 = 0x2128;
constexpr u16 WH3 = 0x2129;
constexpr u16 WBGLOG = 0x212A;
constexpr u16 WOBJLOG = 0x212B;
constexpr u16 TM = 0x212C;
constexpr u16 TS = 0x212D;
constexpr u16 TMW = 0x212E;
constexpr u16 TSW = 0x212F;
constexpr u16 CGWSEL = 0x2130;
constexpr u16 CGADSUB = 0x2131;
constexpr u16 COLDATA = 0x2132;
constexpr u16 SETINI = 0x2133;
// From MPYL to STAT78 the port ignores writes.
constexpr u16 MPYL = 0x2134;
constexpr u16 MPYM = 0x2135;
constexpr u16 MPYH = 0x2136;
constexpr u16 SLHV = 0x2137;
constexpr u16 RDOAM = 0x2138;
constexpr u16 RDVRAML = 0x2139;
constexpr u16 RDVRAMH = 0x213A;
constexpr u16 RDCGRAM = 0x213B;
constexpr u16 OPHCT = 0x213C;
constexpr u16 OPVCT = 0x213D;
constexpr u16 STAT77 = 0x213E;
constexpr u16 STAT78 = 0x213F;
constexpr u16 APUIO0 = 0x2140;
constexpr u16 APUIO1 = 0x2141;
constexpr u16 APUIO2 = 0x2142;
constexpr u16 APUIO3 = 0x2143;

// Work-RAM port
constexpr u16 WMDATA = 0x2180;
// The distance from WMADDL is the number of the address byte that gets replaced.
constexpr u16 WMADDL = 0x2181;
constexpr u16 WMADDM = 0x2182;
constexpr u16 WMADDH = 0x2183;

// Controller ports
constexpr u16 JOYSER0 = 0x4016;
constexpr u16 JOYSER1 = 0x4017;

// CPU control
constexpr u16 NMITIMEN = 0x4200;
// A reset sets the shadows of WRIO and RDIO to $FF, unlike the rest of their page, which is
// cleared.
constexpr u16 WRIO = 0x4201;
constexpr u16 WRMPYA = 0x4202;
constexpr u16 WRMPYB = 0x4203;
constexpr u16 WRDIVL = 0x4204;
constexpr u16 WRDIVH = 0x4205;
constexpr u16 WRDIVB = 0x4206;
constexpr u16 HTIMEL = 0x4207;
constexpr u16 HTIMEH = 0x4208;
constexpr u16 VTIMEL = 0x4209;
constexpr u16 VTIMEH = 0x420A;
constexpr u16 MDMAEN = 0x420B;
constexpr u16 HDMAEN = 0x420C;
constexpr u16 MEMSEL = 0x420D;

// CPU status
constexpr u16 RDNMI = 0x4210;
constexpr u16 TIMEUP = 0x4211;
constexpr u16 HVBJOY = 0x4212;
constexpr u16 RDIO = 0x4213;
constexpr u16 RDDIVL = 0x4214;
constexpr u16 RDDIVH = 0x4215;
constexpr u16 RDMPYL = 0x4216;
constexpr u16 RDMPYH = 0x4217;
constexpr u16 JOY1L = 0x4218;
constexpr u16 JOY1H = 0x4219;
constexpr u16 JOY2L = 0x421A;
constexpr u16 JOY2H = 0x421B;
constexpr u16 JOY3L = 0x421C;
constexpr u16 JOY3H = 0x421D;
constexpr u16 JOY4L = 0x421E;
constexpr u16 JOY4H = 0x421F;

// DMA channel 0; channel n lies 16 n further on
constexpr u16 DMAP0 = 0x4300;
// For channel 3 this register is at $4301 + $30 = $4331.
constexpr u16 BBAD0 = 0x4301;
constexpr u16 A1T0L = 0x4302;
constexpr u16 A1T0H = 0x4303;
constexpr u16 A1B0 = 0x4304;
constexpr u16 DAS0L = 0x4305;
constexpr u16 DAS0H = 0x4306;
constexpr u16 DASB0 = 0x4307;
constexpr u16 A2A0L = 0x4308;
constexpr u16 A2A0H = 0x4309;
constexpr u16 NTRL0 = 0x430A;

} // namespace vorlen::reg
