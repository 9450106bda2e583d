#!/usr/bin/env python3
"""The peer of `rigmere --csv patch`: the same rows with xml.etree.ElementTree."""
import csv, re, sys, xml.etree.ElementTree as ET
def natural(name): return [int(p) if p.isdigit() else p.casefold() for p in re.split(r'(\d+)', name)]
def text(e, name): return (e.findtext(name) or '').strip()
devices = [(text(d, 'name'), d) for d in ET.parse(sys.argv[1]).getroot().findall('device')]
makes = {n: ' '.join(x for x in (text(d, 'manufacturer_name'), text(d, 'model_name')) if x) for n, d in devices}
labels = {(n, text(c, 'label')) for n, d in devices for c in d.findall('txchannel')}
w = csv.writer(open(sys.argv[2], 'w', encoding='utf-8-sig', newline=''), lineterminator='\r\n')
w.writerow(['Receiver', 'Rx #', 'Rx channel', 'Transmitter', 'Tx channel', 'Status', 'Receiver make/model', 'Transmitter make/model'])
for n, d in sorted(devices, key=lambda nd: natural(nd[0])):
    for c in sorted(d.findall('rxchannel'), key=lambda c: int(c.get('danteId'))):
        sd, sc = text(c, 'subscribed_device'), text(c, 'subscribed_channel')
        if sd or sc:
            status = '' if (sd, sc) in labels else 'No such transmit channel' if sd in makes else 'Transmitter absent when saved'
            w.writerow([n, c.get('danteId'), text(c, 'name'), sd, sc, status, makes[n], makes.get(sd, '')])
