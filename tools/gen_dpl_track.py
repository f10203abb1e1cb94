# Writes the built-in survey track of the live-mapping simulation (src/dpl/testdata.cpp): a survey
# run through the fixed rows, smoothed and wiggled to about 2.6 m between rows, depths from a
# smooth field through the fixed depths. Prints its figures; the table is written to out.json.
import math
import sys
USAGE = "usage: python3 tools/gen_dpl_track.py   (writes out.json in the current directory)\n"
if any(a in ("--help", "-h") for a in sys.argv[1:]):
    sys.stdout.write(USAGE)
    sys.exit(0)
if len(sys.argv) > 1:
    sys.stderr.write("unknown argument %s\n%s" % (sys.argv[1], USAGE))
    sys.exit(2)
LAT0, LON0 = 57.8253666, 11.6242166
MY = 111177.4733520388
MX = MY * math.cos(math.radians(LAT0))
def m(lat, lon): return ((lon - LON0) * MX, (lat - LAT0) * MY)
def ll(x, y): return (LAT0 + y / MY, LON0 + x / MX)
tell = {0:(57.825268,11.623562,19.06),1:(57.825267,11.623548,19.09),2:(57.825265,11.623531,19.18),
3:(57.825263,11.623517,19.18),4:(57.825263,11.62348,19.32),5:(57.825263,11.623468,19.36),
300:(57.825817,11.624512,16.67),366:(57.824382,11.623515,25.45),600:(57.825711,11.623424,19.05),
900:(57.82598,11.623902,17.22),919:(57.825403,11.624395,7.69),1213:(57.825038,11.623085,20.37),
1214:(57.825023,11.623093,20.37),1215:(57.824998,11.623105,20.58)}
S, N, W, E = 57.824338, 57.826168, 11.622705, 11.625493
xs, ys = m(S, W)
xe, yn = m(N, E)
print("box m", xs, xe, ys, yn)
for k,(a,b,d) in tell.items(): print(k, m(a,b))

segs = [
 (5, 300, [(-70,-12),(-89.49,0),(-89.49,40),(-70,75),(-40,89.0976),(0,89.0976),(40,80),(60,60),(55,20),(30,-10),(10,-20),(-10,10),(0,40)]),
 (300, 366, []),
 (366, 600, [(-20,-114.357),(10,-114.357),(40,-100),(50,-70),(20,-55),(-20,-60),(-60,-80),(-80,-50),(-75,-10),(-60,20)]),
 (600, 900, [(-30,50),(0,60),(30,40),(60,10),(75.5656,-20),(75.5656,-50),(60,-80),(30,-90),(10,-70),(20,-40),(40,-10),(45,30),(30,60),(0,75)]),
 (900, 919, []),
 (919, 1213, [(30,-20),(55,-40),(60,-70),(40,-100),(0,-105),(-30,-90),(-20,-60),(-5,-40),(-20,-20),(-50,-10),(-75,-20)]),
]
def chaikin(p, it=3):
    for _ in range(it):
        q=[p[0]]
        for i in range(len(p)-1):
            a,b=p[i],p[i+1]
            q.append((0.75*a[0]+0.25*b[0],0.75*a[1]+0.25*b[1]))
            q.append((0.25*a[0]+0.75*b[0],0.25*a[1]+0.75*b[1]))
        q.append(p[-1]); p=q
    return p
def resample(p, n):
    d=[0]
    for i in range(1,len(p)): d.append(d[-1]+math.dist(p[i-1],p[i]))
    L=d[-1]; out=[]; j=0
    for k in range(n+1):
        s=L*k/n
        while j<len(p)-2 and d[j+1]<s: j+=1
        t=(s-d[j])/(d[j+1]-d[j]) if d[j+1]>d[j] else 0
        out.append((p[j][0]+t*(p[j+1][0]-p[j][0]), p[j][1]+t*(p[j+1][1]-p[j][1])))
    return out, L
rows = {}
for k,(a,b,dd) in tell.items(): rows[k]=m(a,b)
for a,b,ctrl in segs:
    p=[rows[a]]+[tuple(c) for c in ctrl]+[rows[b]]
    p=chaikin(p) if ctrl else p
    if ctrl:
        p,_=resample(p,2000)
        target=(b-a)*2.63
        def wiggle(A):
            d=[0]
            for i in range(1,len(p)): d.append(d[-1]+math.dist(p[i-1],p[i]))
            L=d[-1]; q=[]
            for i in range(len(p)):
                i0=max(i-1,0); i1=min(i+1,len(p)-1)
                tx=p[i1][0]-p[i0][0]; ty=p[i1][1]-p[i0][1]; n=math.hypot(tx,ty) or 1
                nx,ny=-ty/n,tx/n
                o=A*math.sin(2*math.pi*d[i]/40.0)*math.sin(math.pi*d[i]/L)
                x=min(max(p[i][0]+nx*o,-89.49),75.5656); y=min(max(p[i][1]+ny*o,-114.357),89.0976)
                q.append((x,y))
            return q
        lo,hi=0,40
        for _ in range(40):
            mid=(lo+hi)/2
            q=wiggle(mid); Lq=sum(math.dist(q[i-1],q[i]) for i in range(1,len(q)))
            if Lq<target: lo=mid
            else: hi=mid
        p=wiggle(lo)
    r,L=resample(p,b-a)
    print(f"seg {a}-{b}: L={L:.1f} step={L/(b-a):.2f}")
    for i in range(1,b-a): rows[a+i]=r[i]
# data points for depth
pts=[(m(a,b),d) for k,(a,b,d) in tell.items()]+[((-80,80),12.0),((60,80),14.0),((60,-100),22.0),((-80,-100),23.5),((0,-30),21.0),((40,20),10.5),((-60,0),18.0),((20,60),15.0)]
def depth(x,y):
    num=den=0
    for (px,py),d in pts:
        r2=(x-px)**2+(y-py)**2
        if r2<1e-9: return d
        w=1/r2; num+=w*d; den+=w
    return num/den
out=[]
for i in range(1216):
    if i in tell:
        a,b,d=tell[i]; out.append((a,b,d)); continue
    x,y=rows[i]; a,b=ll(x,y)
    a=round(a,6); b=round(b,6)
    d=round(depth(*m(a,b)),2)
    d=min(max(d,7.70),25.44)
    out.append((a,b,d))
lats=[o[0] for o in out]; lons=[o[1] for o in out]; ds=[o[2] for o in out]
print(min(lats),max(lats),min(lons),max(lons),min(ds),ds.index(min(ds)),max(ds),ds.index(max(ds)))
steps=[math.dist(m(*out[i][:2]),m(*out[i+1][:2])) for i in range(1215)]
print("step min %.2f max %.2f mean %.2f total %.0f"%(min(steps),max(steps),sum(steps)/len(steps),sum(steps)))
print("last-first %.1f"%math.dist(m(*out[0][:2]),m(*out[-1][:2])))
import json; json.dump(out,open('out.json','w'))
